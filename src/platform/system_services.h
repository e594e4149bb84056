// The clock texts and random numbers of the platform.
#pragma once

#include "core/bench/interfaces.h"

namespace quilor {

/// Date as yyyy/MM/dd and time as HH:mm:ss, of the local time.
class SystemClock : public Clock {
public:
    std::string longTime() override;
    std::string shortDate() override;
    std::string fileStamp(const std::string& path) override;
    int64_t utcMilliseconds() override;
};

/// Random numbers from the system's generator (seeded by the system at start).
class SystemRandom : public Random {
public:
    uint32_t below(uint32_t limit) override;
};

}  // namespace quilor
