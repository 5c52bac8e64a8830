#include "unlha32/cli/interrupt_guard.h"

#include <signal.h>

#include <atomic>

namespace unlha32 {
namespace {

// UnlhaJobCancel only stores a flag, which a signal handler may do; unlha is
// linked with its symbols bound at start, so the call needs no lookup here.
std::atomic<UnlhaJob *> gJob{nullptr};
static_assert(std::atomic<UnlhaJob *>::is_always_lock_free, "the handler reads the job");

void OnInterrupt(int) {
    if (UnlhaJob *job = gJob.load()) UnlhaJobCancel(job);
}

}  // namespace

InterruptGuard::InterruptGuard(UnlhaJob *job) {
    struct sigaction current {};
    if (job == nullptr || sigaction(SIGINT, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    UnlhaJob *expected = nullptr;
    if (!gJob.compare_exchange_strong(expected, job)) return;  // another command has it
    struct sigaction handler {};
    handler.sa_handler = OnInterrupt;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESETHAND | SA_RESTART;  // a second Ctrl+C ends the program as always
    if (sigaction(SIGINT, &handler, nullptr) != 0) {
        gJob.store(nullptr);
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
    gJob.store(nullptr);
}

}  // namespace unlha32
