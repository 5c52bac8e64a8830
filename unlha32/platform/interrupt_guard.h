// Ctrl+C for the length of one command: the first one sets a flag that the
// command checks, so the work stops the safe way; the next one does what it
// always did.
#pragma once

#include <atomic>

namespace unlha32 {

class InterruptGuard {
public:
    // Takes SIGINT only where the program left it as the system gave it: a
    // handler of the program's own is never replaced.
    explicit InterruptGuard(std::atomic<bool> &flag);
    ~InterruptGuard();  // puts back what was there
    InterruptGuard(const InterruptGuard &) = delete;
    InterruptGuard &operator=(const InterruptGuard &) = delete;

    bool Installed() const { return installed_; }

private:
    bool installed_ = false;
};

}  // namespace unlha32
