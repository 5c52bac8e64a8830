// Holds a command at a known point: the first read of one file that starts
// inside a range of offsets waits until the test lets it go on. The test
// knows then that the command is in work, however fast the machine, and
// does what it wants to do to it meanwhile (press 中止, send Ctrl+C, kill it).
//
// The reads are caught by a small library of our own
// (read_gate_interpose.cpp) that a test program links, or that a child
// program gets through LD_PRELOAD (PreloadEnvironment).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace unlha32::test {

class ReadGate {
public:
    ReadGate();  // a socket pair: one end for the held reader, one for the test
    ~ReadGate();  // lets a held reader go
    ReadGate(const ReadGate &) = delete;
    ReadGate &operator=(const ReadGate &) = delete;

    // Arms the gate in this process (or in a child forked from it, after
    // the fork): a read of `path` starting at an offset in [from, to).
    void ArmHere(const std::string &path, std::uint64_t from, std::uint64_t to);

    // The environment that arms the gate in a program started with it.
    std::vector<std::pair<std::string, std::string>> PreloadEnvironment(const std::string &path, std::uint64_t from,
                                                                       std::uint64_t to) const;

    // Waits (a bounded while) until a reader is held; false when none came.
    bool WaitUntilHeld(int seconds = 60);
    // Lets the held reader go on.
    void Release();

private:
    int readerEnd_ = -1;
    int testEnd_ = -1;
    bool released_ = false;
};

// Where the first occurrence of `marker` starts in `bytes` (for a member's
// data in an archive made by a test).
std::uint64_t OffsetOf(const std::string &bytes, const std::string &marker);

}  // namespace unlha32::test
