/*
 * Turns counted bytes and elapsed time into reports and paces them to the view. Count may run on
 * any thread and only touches atomics; Begin, Tick, PauseClock, ResumeClock and End belong to the
 * calling thread. Begin must come before Tick shows anything, and End closes the view at most
 * once.
 */
#include "unlha32/pipeline/progress.h"

#include "unlha32/base/error.h"

namespace unlha32 {

ProgressReport MakeReport(std::uint64_t done, std::uint64_t total, double elapsedSeconds) {
    ProgressReport report;
    report.doneBytes = done;
    report.totalBytes = total;
    // A rate needs some time and some bytes behind it, or it jumps about.
    if (elapsedSeconds >= 0.2 && done > 0) {
        // For 4,000,000 of 10,000,000 bytes in 2 s: 2,000,000 bytes a second and 3 s left.
        report.bytesPerSecond = static_cast<double>(done) / elapsedSeconds;
        // Done beyond total gives zero left rather than a wrapped unsigned value.
        const std::uint64_t left = total > done ? total - done : 0;
        report.secondsLeft = static_cast<double>(left) / report.bytesPerSecond;
    }
    return report;
}

Progress::Progress(ProgressView *view, Clock clock) : view_(view), clock_(std::move(clock)) {}

Progress::~Progress() { End(); }

void Progress::Begin(std::uint64_t totalBytes, const std::string &archiveShown, const std::string &action) {
    total_ = totalBytes;
    archive_ = archiveShown;
    action_ = action;
    start_ = clock_();
    begun_ = true;
    Tick();  // a view told from the start hears of the work now
}

void Progress::StartMember(const std::string &shownName) { member_ = shownName; }

void Progress::Count(std::uint64_t bytes) {
    done_.fetch_add(bytes, std::memory_order_relaxed);
    ThrowIfCancelled();
}

void Progress::ThrowIfCancelled() const {
    if (Cancelled()) throw OperationCancelled();
}

void Progress::PauseClock() {
    // Pauses nest: only the outermost records its start.
    if (pauses_++ == 0) pausedAt_ = clock_();
}

void Progress::ResumeClock() {
    // A resume without a pause is ignored.
    if (pauses_ > 0 && --pauses_ == 0) paused_ += clock_() - pausedAt_;
}

void Progress::Tick() {
    if (view_ == nullptr || !begun_ || pauses_ > 0) return;
    // Shifting now back by the paused time keeps start_ and lastShow_ on the same clock.
    const auto now = clock_() - paused_;  // the clock of the work alone
    if (now - start_ < firstShow_) return;
    const bool stopping = Cancelled();
    // A stop is told only if something was shown, and only once.
    if (stopping && (!shown_ || toldStopping_)) return;
    // A stop skips the interval so the view hears it at once.
    if (shown_ && now - lastShow_ < kInterval && !stopping) return;
    shown_ = true;
    lastShow_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    ProgressReport report = MakeReport(Done(), total_, elapsed);
    report.archive = archive_;
    report.action = action_;
    report.member = member_;
    report.stopping = stopping;
    toldStopping_ = stopping;
    // The view's stop sets the flag that makes the next Count throw.
    if (view_->Show(report)) Cancel();
}

void Progress::End() {
    // With view_ cleared, the destructor's End does nothing after an earlier one.
    if (view_ != nullptr && shown_) view_->Close();
    shown_ = false;
    view_ = nullptr;
}

}  // namespace unlha32
