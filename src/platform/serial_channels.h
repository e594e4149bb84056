// The ten serial channels: one QSerialPort per channel at 1,000,000 baud 8N2 without flow control.
// Received bytes and port failures are handed on through callbacks on the thread that owns them.
#pragma once

#include <QObject>
#include <QSerialPort>

#include <array>
#include <functional>
#include <memory>

#include "core/bench/interfaces.h"
#include "platform/low_latency.h"

namespace quilor {

/// The settings every channel's port must take, in the order they are applied.
enum class LinkSetting { Baud1000000, DataBits8, NoParity, StopBits2, NoFlowControl };
/// The operator's name of a setting ("1,000,000 baud", "2 stop bits", ...).
const char* LinkSettingName(LinkSetting setting);

class SerialChannels : public QObject, public SerialPorts {
    Q_OBJECT
public:
    static constexpr int kCount = 10;
    explicit SerialChannels(QObject* parent = nullptr);
    ~SerialChannels() override;

    /// Opens the port and applies 1,000,000 baud 8N2 without flow control; a port that refuses
    /// one of the settings is closed again and the error names the port and the setting.
    bool open(int ch, const std::string& name, std::string& error) override;
    void close(int ch) override;
    bool isOpen(int ch) const override;
    bool send(int ch, const uint8_t* data, size_t n) override;

    /// Called with each chunk of received bytes.
    std::function<void(int ch, const uint8_t* data, size_t n)> onData;
    /// Called when an open port fails (the adapter went away, the other side hung up).
    std::function<void(int ch)> onHangup;
    /// Called with a line for the memo: once a run, where low latency cannot be had.
    std::function<void(const std::string& line)> onNotice;

    /// Where low latency is asked for on every open (the kernel's controls unless set; tests
    /// put a fake here). The controls must outlive the channels.
    void setLatencyControls(LatencyControls& controls) { latency_ = &controls; }
    /// What the last open of channel `ch` found and did for low latency.
    const LowLatencyResult& lowLatency(int ch) const { return lowLatency_[static_cast<size_t>(ch)]; }

    /// Bytes handed to and received from each port since start (for diagnostics and benchmarks).
    std::array<uint64_t, kCount> bytesSent{};
    std::array<uint64_t, kCount> bytesReceived{};

protected:
    /// Applies one setting to an open port; false when the port (its adapter) refuses it.
    virtual bool applySetting(QSerialPort& port, LinkSetting setting);

private:
    void readAvailable(int ch);
    void portError(int ch, QSerialPort::SerialPortError error);
    void askLowLatency(int ch, const std::string& name);

    std::array<std::unique_ptr<QSerialPort>, kCount> ports_;
    SystemLatencyControls systemLatency_;
    LatencyControls* latency_ = &systemLatency_;
    std::array<LowLatencyResult, kCount> lowLatency_{};
    bool latencyAdviceGiven_ = false;
    std::array<char, 16384> chunk_{};
};

}  // namespace quilor
