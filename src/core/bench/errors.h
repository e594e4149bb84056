// The one exception type of the core: a text that is not a number or a file that cannot be
// opened. Operator-command entry points catch it, show its message and start nothing.
#pragma once

#include <stdexcept>
#include <string>

namespace quilor {

class CoreError : public std::runtime_error {
public:
    explicit CoreError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quilor
