// What unlha makes of its arguments before it hands them to the library:
// the Linux conventions a shell user expects (--help, --version, LF line
// ends), and an archive read from a pipe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unlha32 {

// What the arguments ask of unlha itself, rather than of the library.
enum class OwnRequest { None, Help, Version };
OwnRequest OwnRequestOf(const std::vector<std::string> &args);

// Why unlha refuses the arguments before the library sees them: "A" into
// "-", which here names standard input or output, never a file.
std::optional<std::string> RefusalOf(const std::vector<std::string> &args);

// The library's output with each CR LF made the LF that a Linux command
// writes (the C interface's text keeps CR LF for its callers).
std::string WithLinuxLineEnds(std::string_view text);

// An archive for "L" or "E" that is not a regular file ("-" for standard
// input, /dev/stdin, a pipe, a FIFO): its bytes are copied into an unnamed
// temporary file that the command reads instead, through /proc/self/fd.
// "A" writes its archive in place and still refuses a pipe.
class SpooledArchive {
public:
    // Rewrites `args` when their archive is to be spooled; nothing when it
    // is a file (or the command is another). Throws std::runtime_error
    // (in Japanese) when the bytes cannot be kept.
    static std::optional<SpooledArchive> IfNeeded(std::vector<std::string> &args);
    ~SpooledArchive();
    SpooledArchive(SpooledArchive &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    SpooledArchive(const SpooledArchive &) = delete;
    SpooledArchive &operator=(const SpooledArchive &) = delete;
    SpooledArchive &operator=(SpooledArchive &&other) noexcept;

private:
    explicit SpooledArchive(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace unlha32
