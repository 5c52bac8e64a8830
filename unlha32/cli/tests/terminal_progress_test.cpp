// unlha on a pseudo-terminal shows one line of progress on standard error
// and stops the safe way on Ctrl+C; through a pipe it shows nothing.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "unlha32/test_support/read_gate.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32 {
namespace {

using test::TempDir;

constexpr int kMembers = 60;

// Sixty members of 200 bytes, each starting with "member N:" (stored as they
// are, so that the archive holds that text where the member's data is).
std::string SomeMembers() {
    std::vector<test::TestMember> members;
    for (int i = 0; i < kMembers; ++i) {
        std::string data = "member " + std::to_string(i) + ":";
        data.resize(200, static_cast<char>('a' + i % 26));
        members.push_back({.name = "d" + std::to_string(i / 10) + "/f" + std::to_string(i) + ".txt", .data = data});
    }
    return test::BuildArchive(members);
}

struct ChildRun {
    std::string output;  // everything the terminal (or the pipe) got
    int status = -1;
};

// What to do once a text shows in what the child wrote.
struct Step {
    std::string when;
    std::function<void()> then;
};

// Reads from `fd` until the child ends, taking the steps in turn.
ChildRun ReadUntilExit(int fd, pid_t child, std::vector<Step> steps = {}) {
    ChildRun run;
    std::size_t next = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buffer[4096];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) run.output.append(buffer, static_cast<std::size_t>(n));
            if (n <= 0 && waitpid(child, &run.status, WNOHANG) == child) return run;
        } else if (waitpid(child, &run.status, WNOHANG) == child) {
            return run;
        }
        while (next < steps.size() && run.output.find(steps[next].when) != std::string::npos) steps[next++].then();
    }
    kill(child, SIGKILL);
    waitpid(child, &run.status, 0);
    ADD_FAILURE() << "unlha did not end";
    return run;
}

[[noreturn]] void ExecUnlha(const std::string &archive, const std::string &target,
                            const std::vector<std::pair<std::string, std::string>> &environment = {}) {
    setenv("LC_ALL", "C.UTF-8", 1);
    for (const auto &[name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    const std::string unlha = std::string(TAVNIX_BIN_DIR) + "/unlha";
    execl(unlha.c_str(), "unlha", "E", archive.c_str(), target.c_str(), static_cast<char *>(nullptr));
    _exit(127);
}

TEST(UnlhaOnATerminal, ShowsOneProgressLineAndStopsOnCtrlC) {
    TempDir dir;
    const std::string archive = SomeMembers();
    test::WriteFile(dir / "many.lzh", archive);
    // The extraction is held in work at member 30's data until Ctrl+C was
    // taken in.
    test::ReadGate gate;
    const std::uint64_t held = test::OffsetOf(archive, "member 30:");
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child < 0) GTEST_SKIP() << "no pseudo-terminal here: " << strerror(errno);
    if (child == 0) ExecUnlha(dir / "many.lzh", dir / "t/", gate.PreloadEnvironment(dir / "many.lzh", held, held + 1));
    // Ctrl+C as the terminal sends it, once the progress line is there; the
    // read goes on once the line says the stop was heard.
    const ChildRun run = ReadUntilExit(master, child,
                                       {{"\r", [&] { write(master, "\x03", 1); }},
                                        {"中止しています…", [&] { gate.Release(); }}});
    close(master);
    ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
    EXPECT_EQ(WEXITSTATUS(run.status), 5) << run.output;  // cancelled
    EXPECT_NE(run.output.find("%  "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("中止しました。"), std::string::npos) << run.output;
    for (const std::string &entry : test::TreeOf(dir / "t")) {
        ASSERT_EQ(entry.find(".unlha-"), std::string::npos) << "left behind: " << entry;
        if (entry.back() != '/') {
            EXPECT_EQ(test::ReadFile(dir / ("t/" + entry))->size(), 200u) << entry;
        }
    }
}

TEST(UnlhaThroughAPipe, ShowsNoProgress) {
    TempDir dir;
    test::WriteFile(dir / "many.lzh", SomeMembers());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        ExecUnlha(dir / "many.lzh", dir / "t/");
    }
    close(fds[1]);
    const ChildRun run = ReadUntilExit(fds[0], child);
    close(fds[0]);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(run.output.find('\r'), run.output.find("\r\n")) << "no line redrawn in place";
    EXPECT_EQ(run.output.find("%  "), std::string::npos);
    EXPECT_NE(run.output.find(std::to_string(kMembers) + " 個のファイルを展開しました。"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace unlha32
