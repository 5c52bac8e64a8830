/*
 * Appended bytes gather in a 256 KiB buffer and reach the file only through pwrite at the count
 * already written, so the descriptor's own file position is never used. Each header's offset and
 * length are kept so that RewriteHeader can overwrite it in place, at the same length. Finish
 * appends the end mark, lets the epilogue append more, flushes, syncs and closes.
 */
#include "unlha32/format/archive_writer.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "unlha32/base/error.h"
#include "unlha32/format/header_writer.h"
#include "unlha32/platform/io_failure.h"

namespace unlha32 {
namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

}  // namespace

ArchiveWriter::ArchiveWriter(const std::string &path) : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw SystemFailure(path, "を作れません", errno);
    buffer_.reserve(kBufferSize);
}

// The descriptor is owned from here on and is closed by the destructor.
ArchiveWriter::ArchiveWriter(int fd, const std::string &shown) : path_(shown), fd_(fd) { buffer_.reserve(kBufferSize); }

ArchiveWriter::~ArchiveWriter() {
    if (fd_ >= 0) ::close(fd_);
}

std::uint64_t ArchiveWriter::WriteHeader(const MemberHeader &header, int level) {
    const std::vector<std::uint8_t> bytes = BuildHeader(header, level);
    const std::uint64_t offset = Position();
    // Recorded so that RewriteHeader can find this header by its offset and refuse a rebuilt
    // header of another length.
    headers_.emplace_back(offset, bytes.size());
    Write(bytes.data(), bytes.size());
    return offset;
}

void ArchiveWriter::Write(const std::uint8_t *data, std::size_t size) {
    if (fd_ < 0) throw Error("書庫「" + path_ + "」はもう閉じています");
    while (size > 0) {
        const std::size_t n = std::min(size, kBufferSize - buffer_.size());
        buffer_.insert(buffer_.end(), data, data + n);
        data += n;
        size -= n;
        // The buffer is flushed only when full. A 300 KiB write fills it with 256 KiB, flushes
        // that, and keeps the other 44 KiB buffered.
        if (buffer_.size() == kBufferSize) Flush();
    }
}

void ArchiveWriter::RewriteHeader(std::uint64_t offset, const MemberHeader &header, int level) {
    const std::vector<std::uint8_t> bytes = BuildHeader(header, level);
    const auto it = std::find_if(headers_.begin(), headers_.end(), [&](const auto &h) { return h.first == offset; });
    if (it == headers_.end() || it->second != bytes.size()) {
        throw Error("書庫「" + path_ + "」の " + std::to_string(offset) +
                    " バイト目のヘッダーを書き直せません（長さが変わります）");
    }
    // The old header still sits in the buffer here; flushing first keeps a later Flush from
    // writing those old bytes over the new ones.
    if (offset + bytes.size() > written_) Flush();
    WriteAt(offset, bytes.data(), bytes.size());
}

void ArchiveWriter::Finish(const std::function<void(ByteSink &)> &epilogue) {
    const std::uint8_t endMark = 0;
    Write(&endMark, 1);
    if (epilogue) epilogue(*this);
    Flush();
    if (::fsync(fd_) != 0) throw SystemFailure(path_, "を保存できません", errno);
    const int fd = fd_;
    // Cleared before close so that the destructor never closes the descriptor twice, and so that
    // Write throws after Finish even when close fails.
    fd_ = -1;
    if (::close(fd) != 0) throw SystemFailure(path_, "を保存できません", errno);
}

void ArchiveWriter::Flush() {
    if (buffer_.empty()) return;
    WriteAt(written_, buffer_.data(), buffer_.size());
    written_ += buffer_.size();
    buffer_.clear();
}

void ArchiveWriter::WriteAt(std::uint64_t offset, const std::uint8_t *data, std::size_t size) {
    while (size > 0) {
        // pwrite may write fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::pwrite(fd_, data, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw SystemFailure(path_, "に書き込めません", errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
}

}  // namespace unlha32
