/*
 * A detached thread waits for the ending signals and, under one mutex, either records them for
 * Received or ends the process, depending on whether a CleanupScope is open.
 */
#include "outside/host/cli/Interruption.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <thread>

namespace qnd::interruption {
namespace {

std::mutex mutex;
int received = 0;    // under mutex
int openScopes = 0;  // under mutex

sigset_t EndingSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

[[noreturn]] void TakeSignals(sigset_t signals) {
    for (;;) {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0) {
            continue;
        }
        const std::lock_guard lock(mutex);
        // Only the first signal is remembered; later ones do not replace it.
        if (received == 0) {
            received = signal;
        }
        if (openScopes == 0) {
            // Holding the lock: no scope opens before the process has ended.
            EndBy(signal);
        }
    }
}

}  // namespace

void Watch() {
    ::signal(SIGPIPE, SIG_IGN);
    const sigset_t signals = EndingSignals();
    // Blocked before the thread starts, because a new thread inherits the mask and sigwait needs
    // the signals blocked.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread(TakeSignals, signals).detach();
}

int Received() {
    const std::lock_guard lock(mutex);
    return received;
}

void EndBy(int signal) {
    constexpr char kMessage[] = "qnd-host: interrupted\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    // Watch left the signal blocked, so without this raise would leave it pending and the process
    // would go on to the _Exit fallback, which for SIGINT (2) gives 130.
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    std::_Exit(128 + signal);
}

CleanupScope::CleanupScope() {
    const std::lock_guard lock(mutex);
    ++openScopes;
}

CleanupScope::~CleanupScope() {
    // A signal recorded while the scope was open is not acted on here; it stays readable through
    // Received.
    const std::lock_guard lock(mutex);
    --openScopes;
}

}  // namespace qnd::interruption
