// How far a long command has come, and the user's wish to stop it. The
// commands count bytes of work from any thread; the calling thread ticks,
// and the view (a window, a terminal line) hears of it at most ten times a
// second, and only once the work has run for half a second.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace unlha32 {

// What a view shows.
struct ProgressReport {
    std::uint64_t doneBytes = 0;
    std::uint64_t totalBytes = 0;
    std::string action;                 // "展開" or "圧縮"
    std::string archive;                // UTF-8: the archive's name as the user gave it
    std::string member;                 // UTF-8: the member in work
    double bytesPerSecond = 0;          // 0 until it can be told
    std::optional<double> secondsLeft;  // unknown at first
    bool stopping = false;              // the user asked to stop; the work in hand is ending
};

class ProgressView {
public:
    virtual ~ProgressView() = default;
    // The first call opens the view. True when the user asks to stop.
    virtual bool Show(const ProgressReport &report) = 0;
    // The work has ended: the view goes away (only called after a Show).
    virtual void Close() = 0;
};

// The pure arithmetic of a report: a rate from the bytes and the time they
// took, and from it the time left.
ProgressReport MakeReport(std::uint64_t done, std::uint64_t total, double elapsedSeconds);

class Progress {
public:
    class PausedClock;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kFirstShow{500};
    static constexpr std::chrono::milliseconds kInterval{100};

    // `view` may be null: then only the cancel flag counts.
    explicit Progress(ProgressView *view = nullptr, Clock clock = std::chrono::steady_clock::now);
    // A program's view is told at once as the work begins, not after half a
    // second: it follows the work, it does not spare the user a flash.
    void ShowFromTheStart() { firstShow_ = {}; }
    // A flag of the caller's that stops the work as Cancel does (a program's
    // job, which outlives this command's progress).
    void FollowCancel(const std::atomic<bool> &flag) { outsideCancel_ = &flag; }
    ~Progress();  // closes the view if it was shown
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // The whole work, in bytes, on the archive named so; `action` says what
    // the work is ("展開", "圧縮"). The clock starts here.
    void Begin(std::uint64_t totalBytes, const std::string &archiveShown, const std::string &action);
    void StartMember(const std::string &shownName);

    // Any thread: bytes of work done. Throws OperationCancelled once the user
    // asked to stop, so that the work in hand ends there.
    void Count(std::uint64_t bytes);
    void ThrowIfCancelled() const;
    bool Cancelled() const {
        return cancelled_.load(std::memory_order_relaxed) ||
               (outsideCancel_ != nullptr && outsideCancel_->load(std::memory_order_relaxed));
    }
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    // For a signal handler: the flag itself (lock-free, so safe to set there).
    std::atomic<bool> &CancelFlag() { return cancelled_; }

    // The calling thread, often: tells the view when it is time, and at
    // once that the work is stopping when the user asked it to (a read that
    // is slow to return can keep it a while).
    void Tick();
    // The calling thread, around a question to the user: the time the
    // answer takes is no work, so the speed and the time left leave it out.
    void PauseClock();
    void ResumeClock();
    // The work has ended: closes the view.
    void End();

    std::uint64_t Done() const { return done_.load(std::memory_order_relaxed); }

private:
    ProgressView *view_;
    Clock clock_;
    std::chrono::steady_clock::duration firstShow_ = kFirstShow;
    const std::atomic<bool> *outsideCancel_ = nullptr;
    std::chrono::steady_clock::time_point start_{};
    std::chrono::steady_clock::time_point lastShow_{};
    std::chrono::steady_clock::time_point pausedAt_{};
    std::chrono::steady_clock::duration paused_{};  // total time spent waiting for the user
    int pauses_ = 0;
    std::uint64_t total_ = 0;
    std::string archive_;
    std::string action_;
    std::string member_;
    bool begun_ = false;
    bool shown_ = false;
    bool toldStopping_ = false;
    std::atomic<std::uint64_t> done_{0};
    std::atomic<bool> cancelled_{false};
};

// Stops the clock of a command's progress for as long as it lives.
class Progress::PausedClock {
public:
    explicit PausedClock(Progress &progress) : progress_(progress) { progress_.PauseClock(); }
    ~PausedClock() { progress_.ResumeClock(); }
    PausedClock(const PausedClock &) = delete;
    PausedClock &operator=(const PausedClock &) = delete;

private:
    Progress &progress_;
};

}  // namespace unlha32
