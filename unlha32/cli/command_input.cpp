/*
 * Prepares the shell's arguments before they reach the library: it picks out --help and --version,
 * refuses "A" into "-", turns CR LF into LF, and spools a non-file archive for "L" or "E".
 * SpooledArchive::IfNeeded copies standard input or a pipe into an unnamed temporary file and
 * rewrites the archive argument to that file's /proc/self/fd path, so the returned object must
 * outlive the library call that reads it.
 */
#include "unlha32/cli/command_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace unlha32 {
namespace {

constexpr std::string_view kStandardInput = "-";

// Only the listing and extracting commands, in either case, are spooled.
bool ReadsAnArchive(const std::string &command) {
    return command == "L" || command == "l" || command == "E" || command == "e";
}

// The temporary folder: $TMPDIR, else /tmp.
std::string TemporaryFolder() {
    const char *folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A file with no name in the temporary folder: gone when closed, whatever
// happens to unlha.
int UnnamedFile() {
    const std::string folder = TemporaryFolder();
    // O_TMPFILE takes the folder and creates a file with no name in it.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // File systems without O_TMPFILE: a named one, unlinked at once.
    std::string pattern = folder + "/unlha-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    // Unlinking at once leaves only the descriptor, so the file vanishes on close.
    if (fd >= 0) ::unlink(pattern.c_str());
    return fd;
}

std::string SystemReason(int error) { return std::strerror(error); }

void CopyAll(int from, int to, const std::string &shown) {
    char buffer[1 << 16];
    while (true) {
        // Reads until end of file and retries after EINTR; the inner loop repeats the write
        // because one call may take only part of the bytes.
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0) return;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("「" + shown + "」を読めません: " + SystemReason(errno));
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                throw std::runtime_error("書庫を一時ファイルに写せません: " + SystemReason(errno));
            }
            done += put;
        }
    }
}

}  // namespace

OwnRequest OwnRequestOf(const std::vector<std::string> &args) {
    // Only a lone argument counts, so "unlha -h x" goes to the library.
    if (args.size() != 1) return OwnRequest::None;
    if (args[0] == "--help" || args[0] == "-h") return OwnRequest::Help;
    if (args[0] == "--version") return OwnRequest::Version;
    return OwnRequest::None;
}

std::optional<std::string> RefusalOf(const std::vector<std::string> &args) {
    if (args.size() >= 2 && (args[0] == "A" || args[0] == "a") && args[1] == kStandardInput) {
        return std::string("A は書庫を作り直すので、- (標準入出力) には書けません。書庫のファイル名を指定してください。");
    }
    return std::nullopt;
}

std::string WithLinuxLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", and a lone CR
        // stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

std::optional<SpooledArchive> SpooledArchive::IfNeeded(std::vector<std::string> &args) {
    if (args.size() < 2 || !ReadsAnArchive(args[0])) return std::nullopt;
    std::string &archive = args[1];
    const bool standardInput = archive == kStandardInput;
    struct stat st {};
    // A path that cannot be stat'ed, a regular file or a directory is left to the library; a FIFO
    // or device is spooled.
    if (!standardInput && (::stat(archive.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        return std::nullopt;  // a file, or what the library says it cannot read
    }
    // Standard input is never closed here, since this code did not open it.
    const int from = standardInput ? STDIN_FILENO : ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return std::nullopt;
    const int to = UnnamedFile();
    if (to < 0) {
        if (!standardInput) ::close(from);
        throw std::runtime_error("書庫を写す一時ファイルを " + TemporaryFolder() + " に作れません: " + SystemReason(errno));
    }
    // Owning the descriptor before copying means it is closed if CopyAll throws.
    SpooledArchive spooled(to);
    try {
        CopyAll(from, to, standardInput ? "標準入力" : archive);
    } catch (...) {
        if (!standardInput) ::close(from);
        throw;
    }
    if (!standardInput) ::close(from);
    // Extracting beside an archive that has no folder means here.
    const bool extracting = args[0] == "E" || args[0] == "e";
    archive = "/proc/self/fd/" + std::to_string(to);
    // With no target ending in '/', "./" is inserted: {E, -, a.txt} becomes {E, /proc/self/fd/N,
    // ./, a.txt}.
    if (extracting && (args.size() < 3 || args[2].empty() || args[2].back() != '/')) {
        args.insert(args.begin() + 2, "./");
    }
    return spooled;
}

SpooledArchive::~SpooledArchive() {
    if (fd_ >= 0) ::close(fd_);
}

SpooledArchive &SpooledArchive::operator=(SpooledArchive &&other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

}  // namespace unlha32
