// USB serial adapter scan with the exclusive-open test.
#include "platform/port_scanner.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace quilor {

namespace {
constexpr quint16 kFtdiVendor = 0x0403;
constexpr quint16 kSiliconLabsVendor = 0x10C4;
}  // namespace

std::vector<std::string> UsbPortScanner::ScanSerialPorts() {
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (!info.hasVendorIdentifier()) continue;
        const quint16 vendor = info.vendorIdentifier();
        if (vendor != kFtdiVendor && vendor != kSiliconLabsVendor) continue;
        // A port another program holds is not listed.
        QSerialPort probe(info);
        if (!probe.open(QIODevice::ReadWrite)) continue;
        probe.close();
#ifdef Q_OS_WIN
        names.push_back(info.portName().toStdString());
#else
        names.push_back(info.systemLocation().toStdString());
#endif
    }
    return names;
}

}  // namespace quilor
