// SIGINT, SIGTERM and SIGHUP end the command as they would, but never before what it made is
// gone. The signals are blocked in every thread and taken by a thread of their own: while a
// cleanup scope is open the run is asked to stop and leaves through its destructors; otherwise
// the process ends at once. SIGPIPE is ignored, so that a lost reader is a failed write.
#pragma once

namespace qnd::interruption {

// Call first, before any other thread starts.
void Watch();
// The signal that asked the command to end, or 0.
int Received();
// Ends the process by the signal, after saying so on standard error.
[[noreturn]] void EndBy(int signal);

// While one is alive, an interruption waits for the command to leave the scope.
class CleanupScope {
  public:
    CleanupScope();
    ~CleanupScope();
    CleanupScope(const CleanupScope&) = delete;
    CleanupScope& operator=(const CleanupScope&) = delete;
};

}  // namespace qnd::interruption
