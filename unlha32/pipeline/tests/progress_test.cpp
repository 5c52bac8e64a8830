// The progress arithmetic and its pace, without any window: a clock that
// the test moves by hand, and a view that records what it was told.
#include <gtest/gtest.h>

#include <atomic>

#include <unistd.h>

#include "unlha32/base/error.h"
#include "unlha32/pipeline/progress.h"
#include "unlha32/pipeline/progress_text.h"
#include "unlha32/pipeline/terminal_progress.h"

namespace unlha32 {
namespace {

using namespace std::chrono_literals;

struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    Progress::Clock Get() {
        return [this] { return now; };
    }
};

struct RecordingView : ProgressView {
    std::vector<ProgressReport> shown;
    int closed = 0;
    std::size_t stopAt = 0;  // asks to stop at this Show (1-based); 0 never
    bool Show(const ProgressReport &report) override {
        shown.push_back(report);
        return shown.size() == stopAt;
    }
    void Close() override { ++closed; }
};

TEST(Progress, ShortWorkShowsNothingAndLongWorkAtMostTenTimesASecond) {
    FakeClock clock;
    RecordingView view;
    {
        Progress progress(&view, clock.Get());
        progress.Begin(1000, "a.lzh", "展開");
        for (int i = 0; i < 49; ++i) {  // 490 ms of ticks every 10 ms: nothing yet
            clock.now += 10ms;
            progress.Tick();
        }
        EXPECT_TRUE(view.shown.empty());
        for (int i = 0; i < 151; ++i) {  // to 2 s: one report at 0.5 s, then one every 100 ms
            clock.now += 10ms;
            progress.Count(1);
            progress.Tick();
        }
        EXPECT_EQ(view.shown.size(), 16u);
        EXPECT_EQ(view.closed, 0);
    }
    EXPECT_EQ(view.closed, 1) << "the end takes the view away";

    RecordingView quiet;
    {
        Progress progress(&quiet, clock.Get());
        progress.Begin(1000, "a.lzh", "展開");
        clock.now += 400ms;
        progress.Tick();
    }
    EXPECT_TRUE(quiet.shown.empty());
    EXPECT_EQ(quiet.closed, 0) << "a view never shown is never closed";
}

TEST(Progress, ReportsRateTimeLeftAndTheMemberInWork) {
    FakeClock clock;
    RecordingView view;
    Progress progress(&view, clock.Get());
    progress.Begin(10'000'000, "big.lzh", "圧縮");
    progress.StartMember("dir/file.bin");
    clock.now += 2s;
    progress.Count(4'000'000);
    progress.Tick();
    ASSERT_EQ(view.shown.size(), 1u);
    const ProgressReport &r = view.shown[0];
    EXPECT_EQ(r.archive, "big.lzh");
    EXPECT_EQ(r.action, "圧縮");
    EXPECT_EQ(r.member, "dir/file.bin");
    EXPECT_DOUBLE_EQ(r.bytesPerSecond, 2'000'000.0);
    ASSERT_TRUE(r.secondsLeft.has_value());
    EXPECT_DOUBLE_EQ(*r.secondsLeft, 3.0);
    EXPECT_EQ(PercentDone(r), 40);
}

// A question to the user stops the clock: the 43 KB that took a second of
// work and an hour of waiting went at 43 kB a second, with nothing shown
// while the question was open.
TEST(Progress, TimeSpentWaitingForAnAnswerIsNoWork) {
    FakeClock clock;
    RecordingView view;
    Progress progress(&view, clock.Get());
    progress.Begin(86'000, "a.lzh", "展開");
    clock.now += 500ms;
    progress.Count(21'500);
    {
        const Progress::PausedClock question(progress);
        clock.now += 1h;
        progress.Tick();
        EXPECT_TRUE(view.shown.empty()) << "nothing is told while the user is asked";
    }
    clock.now += 500ms;
    progress.Count(21'500);
    progress.Tick();
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_DOUBLE_EQ(view.shown[0].bytesPerSecond, 43'000.0);
    ASSERT_TRUE(view.shown[0].secondsLeft.has_value());
    EXPECT_DOUBLE_EQ(*view.shown[0].secondsLeft, 1.0);
}

TEST(Progress, TheViewsStopCancelsAndCountingThenThrows) {
    FakeClock clock;
    RecordingView view;
    view.stopAt = 2;
    Progress progress(&view, clock.Get());
    progress.Begin(100, "a.lzh", "展開");
    clock.now += 600ms;
    progress.Tick();
    EXPECT_FALSE(progress.Cancelled());
    EXPECT_NO_THROW(progress.Count(1));
    clock.now += 100ms;
    progress.Tick();
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_THROW(progress.Count(1), OperationCancelled);
    EXPECT_THROW(progress.ThrowIfCancelled(), OperationCancelled);
}

// A program's job: its view hears of the work as it begins, then at the
// usual pace, and its flag, set from outside, stops the work as a stop does.
TEST(Progress, AProgramsViewIsToldFromTheStartAndItsFlagStopsTheWork) {
    FakeClock clock;
    RecordingView view;
    std::atomic<bool> jobCancelled{false};
    Progress progress(&view, clock.Get());
    progress.ShowFromTheStart();
    progress.FollowCancel(jobCancelled);
    progress.Begin(100, "a.lzh", "展開");
    ASSERT_EQ(view.shown.size(), 1u) << "told as the work begins";
    EXPECT_EQ(view.shown[0].doneBytes, 0u);
    EXPECT_EQ(view.shown[0].totalBytes, 100u);
    clock.now += 50ms;
    progress.Tick();
    EXPECT_EQ(view.shown.size(), 1u) << "then at most ten times a second";
    EXPECT_NO_THROW(progress.Count(1));
    jobCancelled = true;
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_THROW(progress.Count(1), OperationCancelled);
}

// A stop that takes a while (a worker in a slow read) is seen to be heard:
// the view is told once, at the next tick, whatever its pace.
TEST(Progress, AStopIsShownAtOnceAndOnce) {
    FakeClock clock;
    RecordingView view;
    Progress progress(&view, clock.Get());
    progress.Begin(100, "a.lzh", "展開");
    progress.Cancel();  // before anything was shown: nothing to tell
    clock.now += 600ms;
    progress.Tick();
    EXPECT_TRUE(view.shown.empty());

    Progress shown(&view, clock.Get());
    shown.Begin(100, "a.lzh", "展開");
    clock.now += 600ms;
    shown.Tick();
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_FALSE(view.shown[0].stopping);
    shown.Cancel();
    clock.now += 1ms;  // well inside the interval between reports
    shown.Tick();
    ASSERT_EQ(view.shown.size(), 2u);
    EXPECT_TRUE(view.shown[1].stopping);
    EXPECT_EQ(TimeLeftText(view.shown[1]), "中止しています…");
    EXPECT_NE(ProgressLine(view.shown[1]).find("中止しています…"), std::string::npos);
    clock.now += 1s;
    shown.Tick();
    EXPECT_EQ(view.shown.size(), 2u) << "told once";
}

TEST(ProgressText, SizesTimesAndTheTerminalLine) {
    struct SizeCase {
        std::uint64_t bytes;
        const char *text;
    };
    // Units as their names say: 1 MB is 10^6 bytes.
    for (const SizeCase c : {SizeCase{0, "0 B"}, {999, "999 B"}, {1000, "1.0 kB"}, {1500, "1.5 kB"},
                             {999'949, "999.9 kB"}, {999'950, "1.0 MB"}, {5'000'000, "5.0 MB"},
                             {5u << 20, "5.2 MB"}, {3'000'000'000ull, "3.0 GB"}, {~0ull, "18.4 EB"}}) {
        EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes;
    }
    EXPECT_EQ(DurationText(0), "0:00");
    EXPECT_EQ(DurationText(6.2), "0:07") << "time left rounds up";
    EXPECT_EQ(DurationText(754), "12:34");
    EXPECT_EQ(DurationText(3723), "1:02:03");

    ProgressReport unknown = MakeReport(0, 300'000'000, 0.1);
    EXPECT_EQ(ProgressLine(unknown), "  0%  0 B / 300.0 MB") << "no rate before there is one";
    ProgressReport known = MakeReport(150'000'000, 300'000'000, 2.0);
    EXPECT_EQ(ProgressLine(known), " 50%  150.0 MB / 300.0 MB  75.0 MB/秒  残り 0:02");
    ProgressReport empty = MakeReport(0, 0, 1.0);
    EXPECT_EQ(PercentDone(empty), 0);
}

TEST(TerminalProgress, RedrawsOneLineInPlaceAndClearsIt) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    {
        TerminalProgress terminal(pipeFds[1]);
        terminal.Show(MakeReport(1'000'000, 2'000'000, 1.0));
        terminal.Show(MakeReport(2'000'000, 2'000'000, 2.0));
        terminal.Close();
    }
    close(pipeFds[1]);
    std::string written;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) written.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    EXPECT_EQ(written.find('\n'), std::string::npos) << "one line, redrawn";
    EXPECT_NE(written.find("\r 50%  1.0 MB / 2.0 MB"), std::string::npos) << written;
    EXPECT_NE(written.find("\r100%  2.0 MB / 2.0 MB"), std::string::npos) << written;
    EXPECT_EQ(written.substr(written.size() - 4), "\r\x1b[K") << "the line is cleared at the end";
}

}  // namespace
}  // namespace unlha32
