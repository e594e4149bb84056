// Timer1 (10 ms) and Timer2 (1 s).
#include "platform/tick_driver.h"

namespace quilor {

// Wires two repeating timers to the given handlers; both stay idle until start() and run on the
// event loop of this object's thread.
TickDriver::TickDriver(std::function<void()> tick10ms, std::function<void()> tick1s, QObject* parent)
    : QObject(parent) {
    timer1_.setInterval(10);
    // Qt's default coarse timer may be off by about 5 percent.
    timer1_.setTimerType(Qt::PreciseTimer);
    timer2_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, std::move(tick10ms));
    connect(&timer2_, &QTimer::timeout, this, std::move(tick1s));
}

void TickDriver::start() {
    timer1_.start();
    timer2_.start();
}

void TickDriver::stop() {
    timer1_.stop();
    timer2_.stop();
}

}  // namespace quilor
