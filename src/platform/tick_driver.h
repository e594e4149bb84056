// The two timers of the main window: 10 ms and 1 s, each calling a handler.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace quilor {

class TickDriver : public QObject {
    Q_OBJECT
public:
    TickDriver(std::function<void()> tick10ms, std::function<void()> tick1s, QObject* parent = nullptr);
    void start();
    void stop();

private:
    QTimer timer1_;
    QTimer timer2_;
};

}  // namespace quilor
