// SIGINT and SIGTERM end the event loop in an orderly way (ports closed, closing log written).
#pragma once

namespace quilor {

/// Makes SIGINT and SIGTERM call QCoreApplication::quit() on the event loop's thread.
void QuitOnTerminationSignals();

}  // namespace quilor
