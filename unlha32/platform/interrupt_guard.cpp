/*
 * Installs a SIGINT handler for one guard's lifetime that only stores true into the caller's
 * atomic flag, reached through the global gFlag.
 */
#include "unlha32/platform/interrupt_guard.h"

#include <signal.h>

namespace unlha32 {
namespace {

std::atomic<std::atomic<bool> *> gFlag{nullptr};
// The handler touches only lock-free atomics, which a signal handler may do.
static_assert(std::atomic<bool>::is_always_lock_free, "the handler sets the flag");

void OnInterrupt(int) {
    if (std::atomic<bool> *flag = gFlag.load()) flag->store(true);
}

}  // namespace

InterruptGuard::InterruptGuard(std::atomic<bool> &flag) {
    struct sigaction current {};
    if (sigaction(SIGINT, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    std::atomic<bool> *expected = nullptr;
    // Only one guard at a time owns gFlag; any other keeps installed_ false.
    if (!gFlag.compare_exchange_strong(expected, &flag)) return;  // another command has it
    struct sigaction handler {};
    handler.sa_handler = OnInterrupt;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESETHAND | SA_RESTART;  // a second Ctrl+C ends the program as always
    if (sigaction(SIGINT, &handler, nullptr) != 0) {
        // Releases gFlag so a later guard can try again.
        gFlag.store(nullptr);
        return;
    }
    installed_ = true;
}

InterruptGuard::~InterruptGuard() {
    if (!installed_) return;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGINT, &standard, nullptr);
    gFlag.store(nullptr);
}

}  // namespace unlha32
