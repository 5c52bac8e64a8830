/*
 * Test side of the read gate. The constructor makes a Unix socket pair. The reader's end goes to
 * the interposing library, either directly (ArmHere) or through an environment string
 * (PreloadEnvironment). WaitUntilHeld then waits for the library's 'H' byte, and Release answers
 * with 'G'.
 */
#include "unlha32/test_support/read_gate.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

extern "C" int TavnixReadGateArm(const char *path, std::uint64_t from, std::uint64_t to, int socket);

namespace unlha32::test {

ReadGate::ReadGate() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) throw std::runtime_error("socketpair failed");
    readerEnd_ = ends[0];
    testEnd_ = ends[1];
}

ReadGate::~ReadGate() {
    // Sends 'G' first, unless Release already did, so a held reader goes on before both ends are
    // closed.
    Release();
    ::close(readerEnd_);
    ::close(testEnd_);
}

void ReadGate::ArmHere(const std::string &path, std::uint64_t from, std::uint64_t to) {
    if (TavnixReadGateArm(path.c_str(), from, to, readerEnd_) != 0) throw std::runtime_error("no such file: " + path);
}

std::vector<std::pair<std::string, std::string>> ReadGate::PreloadEnvironment(const std::string &path,
                                                                             std::uint64_t from,
                                                                             std::uint64_t to) const {
    const char *asan = std::getenv("ASAN_OPTIONS");
    return {
        {"LD_PRELOAD", TAVNIX_READ_GATE_LIBRARY},
        {"TAVNIX_READ_GATE", std::to_string(from) + ":" + std::to_string(to) + ":" + std::to_string(readerEnd_) + ":" + path},
        // A sanitizer's run-time library wants to be first; the gate only
        // passes reads on, so its place before it does no harm.
        {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"},
    };
}

bool ReadGate::WaitUntilHeld(int seconds) {
    pollfd p{testEnd_, POLLIN, 0};
    // The timeout is in milliseconds, so the default 60 gives 60000. A timeout or a poll error
    // returns false.
    if (::poll(&p, 1, seconds * 1000) <= 0) return false;
    char held = 0;
    return ::read(testEnd_, &held, 1) == 1 && held == 'H';
}

void ReadGate::Release() {
    // One-shot: after a first call, later calls, including the destructor's, send nothing.
    if (released_) return;
    released_ = true;
    const char go = 'G';
    (void)::send(testEnd_, &go, 1, MSG_NOSIGNAL);
}

std::uint64_t OffsetOf(const std::string &bytes, const std::string &marker) {
    const std::size_t at = bytes.find(marker);
    if (at == std::string::npos) throw std::runtime_error("marker not found: " + marker);
    return at;
}

}  // namespace unlha32::test
