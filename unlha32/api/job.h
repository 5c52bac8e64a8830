// A program's job (unlha32.h): the flag that stops its command from any
// thread, and the callback that follows the command's progress.
#pragma once

#include <atomic>

#include "unlha32/api/unlha32.h"
#include "unlha32/pipeline/progress.h"

struct UnlhaJob {
    UNLHA32_PROGRESS_CALLBACK progress = nullptr;
    void *context = nullptr;
    std::atomic<bool> cancelled{false};
    static_assert(std::atomic<bool>::is_always_lock_free, "UnlhaJobCancel may be called from a signal handler");
};

namespace unlha32 {

// Hands each report to the job's callback, on the command's thread.
class JobProgressView final : public ProgressView {
public:
    explicit JobProgressView(const UnlhaJob &job) : job_(job) {}
    bool Show(const ProgressReport &report) override;
    void Close() override {}

private:
    const UnlhaJob &job_;
};

}  // namespace unlha32
