// Ctrl+C for the length of one command: the first one cancels the command's
// job, so the work stops the safe way; the next one does what it always did.
#pragma once

#include "unlha32/api/unlha32.h"

namespace unlha32 {

class InterruptGuard {
public:
    // Takes SIGINT only where the program left it as the system gave it: a
    // handler of the program's own is never replaced.
    explicit InterruptGuard(UnlhaJob *job);
    ~InterruptGuard();  // puts back what was there
    InterruptGuard(const InterruptGuard &) = delete;
    InterruptGuard &operator=(const InterruptGuard &) = delete;

    bool Installed() const { return installed_; }

private:
    bool installed_ = false;
};

}  // namespace unlha32
