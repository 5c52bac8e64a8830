// The reading side of ReadGate (read_gate.h): this shared library defines
// read, pread and pread64, so that a program it is linked into or preloaded
// into reads through it. Once armed, it holds the first read of one file
// that starts inside a chosen range of offsets: it says "held" on a socket
// and waits there until it is told to go on. Every other read, and every
// read before arming, goes straight to the C library.
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using ReadFunction = ssize_t (*)(int, void *, size_t);
using PreadFunction = ssize_t (*)(int, void *, size_t, off_t);

struct Gate {
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t from = 0;  // a read starting in [from, to) is held
    std::uint64_t to = 0;
    int socket = -1;
};

Gate gGate;
std::atomic<bool> gArmed{false};

ReadFunction RealRead() {
    static const auto real = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
    return real;
}

PreadFunction RealPread() {
    static const auto real = reinterpret_cast<PreadFunction>(dlsym(RTLD_NEXT, "pread"));
    return real;
}

bool IsGatedFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_dev == gGate.device && st.st_ino == gGate.inode;
}

// Holds the calling thread when this read is the one armed for; the gate
// fires once.
void HoldIfGated(int fd, std::uint64_t position) {
    if (!gArmed.load(std::memory_order_acquire)) return;
    if (position < gGate.from || position >= gGate.to || !IsGatedFile(fd)) return;
    if (!gArmed.exchange(false)) return;
    const int saved = errno;
    const char held = 'H';
    (void)::send(gGate.socket, &held, 1, MSG_NOSIGNAL);
    char go = 0;
    while (RealRead()(gGate.socket, &go, 1) < 0 && errno == EINTR) {
    }
    errno = saved;
}

}  // namespace

extern "C" {

// 0 once armed; -1 when `path` cannot be found.
__attribute__((visibility("default"))) int TavnixReadGateArm(const char *path, std::uint64_t from, std::uint64_t to,
                                                              int socket) {
    struct stat st {};
    if (::stat(path, &st) != 0) return -1;
    gGate = {st.st_dev, st.st_ino, from, to, socket};
    gArmed.store(true, std::memory_order_release);
    return 0;
}

__attribute__((visibility("default"))) ssize_t read(int fd, void *buffer, size_t size) {
    if (gArmed.load(std::memory_order_acquire)) {
        const int saved = errno;  // a pipe or socket has no position: not the file held
        const off_t position = ::lseek(fd, 0, SEEK_CUR);
        errno = saved;
        if (position >= 0) HoldIfGated(fd, static_cast<std::uint64_t>(position));
    }
    return RealRead()(fd, buffer, size);
}

__attribute__((visibility("default"))) ssize_t pread(int fd, void *buffer, size_t size, off_t offset) {
    if (offset >= 0) HoldIfGated(fd, static_cast<std::uint64_t>(offset));
    return RealPread()(fd, buffer, size, offset);
}

__attribute__((visibility("default"))) ssize_t pread64(int fd, void *buffer, size_t size, off_t offset) {
    return pread(fd, buffer, size, offset);
}

}  // extern "C"

namespace {

// Arms the gate from TAVNIX_READ_GATE ("from:to:socket:path") in a program
// it was preloaded into.
__attribute__((constructor)) void ArmFromEnvironment() {
    const char *spec = std::getenv("TAVNIX_READ_GATE");
    if (spec == nullptr) return;
    unsigned long long from = 0, to = 0;
    int socket = -1, used = 0;
    if (std::sscanf(spec, "%llu:%llu:%d:%n", &from, &to, &socket, &used) != 3 || used == 0) return;
    TavnixReadGateArm(spec + used, from, to, socket);
}

}  // namespace
