// QSerialPort channels.
#include "platform/serial_channels.h"

#include <QTimer>

namespace quilor {

SerialChannels::SerialChannels(QObject* parent) : QObject(parent) {
    for (int ch = 0; ch < kCount; ++ch) {
        auto port = std::make_unique<QSerialPort>();
        connect(port.get(), &QSerialPort::readyRead, this, [this, ch] { readAvailable(ch); });
        // Queued, so that the port is never closed inside its own signal.
        connect(port.get(), &QSerialPort::errorOccurred, this,
                [this, ch](QSerialPort::SerialPortError e) { portError(ch, e); }, Qt::QueuedConnection);
        ports_[ch] = std::move(port);
    }
}

SerialChannels::~SerialChannels() {
    for (auto& p : ports_)
        if (p->isOpen()) p->close();
}

namespace {
constexpr LinkSetting kLinkSettings[] = {LinkSetting::Baud1000000, LinkSetting::DataBits8,
                                         LinkSetting::NoParity, LinkSetting::StopBits2,
                                         LinkSetting::NoFlowControl};
}  // namespace

const char* LinkSettingName(LinkSetting setting) {
    switch (setting) {
        case LinkSetting::Baud1000000:
            return "1,000,000 baud";
        case LinkSetting::DataBits8:
            return "8 data bits";
        case LinkSetting::NoParity:
            return "no parity";
        case LinkSetting::StopBits2:
            return "2 stop bits";
        case LinkSetting::NoFlowControl:
            return "no flow control";
    }
    return "";
}

bool SerialChannels::applySetting(QSerialPort& port, LinkSetting setting) {
    switch (setting) {
        case LinkSetting::Baud1000000:
            return port.setBaudRate(1000000);
        case LinkSetting::DataBits8:
            return port.setDataBits(QSerialPort::Data8);
        case LinkSetting::NoParity:
            return port.setParity(QSerialPort::NoParity);
        case LinkSetting::StopBits2:
            return port.setStopBits(QSerialPort::TwoStop);
        case LinkSetting::NoFlowControl:
            return port.setFlowControl(QSerialPort::NoFlowControl);
    }
    return false;
}

bool SerialChannels::open(int ch, const std::string& name, std::string& error) {
    if (ch < 0 || ch >= kCount) return false;
    QSerialPort& port = *ports_[ch];
    if (port.isOpen()) port.close();
    port.setPortName(QString::fromStdString(name));
    if (!port.open(QIODevice::ReadWrite)) {
        error = "Cannot open port " + name + ": " + port.errorString().toStdString();
        port.clearError();
        return false;
    }
    for (LinkSetting setting : kLinkSettings) {
        if (applySetting(port, setting)) continue;
        // A unit behind a port that runs at another speed or framing would only see noise.
        error = "Port " + name + " refuses " + LinkSettingName(setting) + " (" +
                port.errorString().toStdString() + "); its channel is not used.";
        port.clearError();
        port.close();
        return false;
    }
    // DTR and RTS stay off; pseudo-terminals have no modem lines, which is not an error here.
    port.setDataTerminalReady(false);
    port.setRequestToSend(false);
    port.clearError();
    askLowLatency(ch, name);
    port.clear();  // bytes left over from before the open are not this session's
    return true;
}

void SerialChannels::askLowLatency(int ch, const std::string& name) {
    QSerialPort& port = *ports_[ch];
#ifdef Q_OS_UNIX
    lowLatency_[ch] = RequestLowLatency(static_cast<int>(port.handle()), name, *latency_);
#else
    lowLatency_[ch] = LowLatencyResult{};
#endif
    const std::string& advice = lowLatency_[ch].advice;
    if (advice.empty() || latencyAdviceGiven_) return;
    latencyAdviceGiven_ = true;  // every adapter of a bench is alike: saying it once is enough
    if (onNotice) onNotice(advice);
}

void SerialChannels::close(int ch) {
    if (ch < 0 || ch >= kCount) return;
    if (ports_[ch]->isOpen()) ports_[ch]->close();
}

bool SerialChannels::isOpen(int ch) const { return ch >= 0 && ch < kCount && ports_[ch]->isOpen(); }

bool SerialChannels::send(int ch, const uint8_t* data, size_t n) {
    if (!isOpen(ch) || n == 0) return false;
    ports_[ch]->write(reinterpret_cast<const char*>(data), static_cast<qint64>(n));
    bytesSent[ch] += n;
    return true;
}

void SerialChannels::readAvailable(int ch) {
    QSerialPort& port = *ports_[ch];
    for (;;) {
        const qint64 n = port.read(chunk_.data(), static_cast<qint64>(chunk_.size()));
        if (n <= 0) break;
        bytesReceived[ch] += static_cast<uint64_t>(n);
        if (onData) onData(ch, reinterpret_cast<const uint8_t*>(chunk_.data()), static_cast<size_t>(n));
        if (!port.isOpen()) break;
    }
}

void SerialChannels::portError(int ch, QSerialPort::SerialPortError error) {
    // The reader stopped: the device went away (resource error) or the other side of a
    // pseudo-terminal closed (end of file, reported as a read error).
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError) return;
    QSerialPort& port = *ports_[ch];
    port.clearError();
    if (!port.isOpen()) return;
    if (onHangup) onHangup(ch);
}

}  // namespace quilor
