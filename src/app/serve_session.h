// The console serving the bench (--headless --serve): the start-up search and the job the command
// line names, then the service until the program is interrupted (Ctrl+C or SIGTERM).
#pragma once

namespace quilor {

struct ProgramOptions;

/// Runs until interrupted; returns the exit status (0, or 2 for a command line, a job or an
/// address that cannot serve).
int RunServeSession(const ProgramOptions& options);

}  // namespace quilor
