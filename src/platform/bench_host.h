// Owns the one Bench of the program with its platform services (serial channels, clock, random
// numbers, adapter scan) and the two timers, wired to the core's inputs. The window and the
// console front end each create one, with their own Operator.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bench/bench.h"
#include "platform/bench_relay.h"
#include "platform/file_placer.h"
#include "platform/port_scanner.h"
#include "platform/record_server.h"
#include "platform/record_store.h"
#include "platform/serial_channels.h"
#include "platform/system_services.h"
#include "platform/tick_driver.h"
#include "platform/translations.h"

namespace quilor {

class BenchHost : public QObject {
    Q_OBJECT
public:
    explicit BenchHost(Operator& op, QObject* parent = nullptr);
    ~BenchHost() override;

    Bench& bench() { return *bench_; }
    SerialChannels& ports() { return ports_; }

    /// Sets the program folder and runs the start-up (the main window's first showing).
    void setAppDir(const QString& appDir);
    /// Without scanning (a run that needs no unit) no USB serial adapter is looked for or opened
    /// when there is no port list file. Scanning is on unless turned off before the start-up.
    void setPortScanning(bool enabled);
    void startUp(const std::vector<std::string>& args);
    /// Starts the result records: the local file in the program folder and, when a server is
    /// given (here, or in Records.ini of the program folder), the sending to it. `station` names
    /// the bench (else Records.ini's Station, else the host name). A file or server that cannot
    /// serve is said in the memo; programming goes on.
    void startRecords(const QString& station, const ServerSettings& server);
    RecordStore& records() { return store_; }
    /// The Bench's operator and recorder as the front end and the records see them; listeners
    /// (the service) hear what they hear.
    BenchRelay& relay() { return relay_; }
    /// Set by a front end whose own modal dialogs run a nested event loop (the window): true
    /// while one is open, so that the service changes nothing under it.
    std::function<bool()> frontEndModal;
    /// Starts the 10 ms and 1 s timers.
    void startTimers();
    /// Stops the timers, waits for the periodic logs being put in place, closes the ports and
    /// writes the closing log (once; not with `closingLog` false).
    void shutDown(bool closingLog = true);

private:
    SerialChannels ports_;
    SystemClock clock_;
    SystemRandom random_;
    UsbPortScanner scanner_;
    RecordStore store_;
    QtTextCatalogue texts_;
    BenchRelay relay_;  // made before the Bench, which holds it
    ThreadFilePlacer placer_;  // made before the Bench, ended after it
    std::unique_ptr<Bench> bench_;
    std::unique_ptr<RecordForwarding> forwarding_;  // made after the Bench, ended before it
    std::unique_ptr<TickDriver> ticks_;
};

}  // namespace quilor
