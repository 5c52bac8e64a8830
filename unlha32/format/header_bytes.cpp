/*
 * Supplies a header's leading bytes on demand, either from a buffer that grows by reading the
 * archive or only from a span handed in up front. Every shortfall becomes a CorruptArchive through
 * Fail. In buffered mode the buffer grows geometrically, bounded by the cap and by the bytes left
 * in the file.
 */
#include "unlha32/format/header_bytes.h"

#include <algorithm>

#include "unlha32/base/error.h"

namespace unlha32 {
namespace {

// Large enough for nearly every real header in one read, small enough that a
// walk over many small members does not read their data many times over.
constexpr std::size_t kFirstRead = 512;

}  // namespace

// remaining_ is 0 when start is at or past the file's end, so any Need of a positive count then
// fails.
HeaderBytes::HeaderBytes(const ArchiveFile &file, std::uint64_t start, std::size_t cap)
    : file_(file), start_(start), remaining_(start < file.Size() ? file.Size() - start : 0), cap_(cap) {}

// The cap is the span's size, and Need never reads the file in this mode.
HeaderBytes::HeaderBytes(const ArchiveFile &file, std::uint64_t start, std::span<const std::uint8_t> bytes)
    : file_(file), start_(start), remaining_(start < file.Size() ? file.Size() - start : 0), cap_(bytes.size()),
      given_(bytes), onlyGiven_(true) {}

const std::uint8_t *HeaderBytes::Need(std::size_t n) {
    if (onlyGiven_) {
        if (n > remaining_) Fail("ヘッダーがファイルの終わりで切れています");
        if (n > given_.size()) Fail("ヘッダーが読んだ範囲に収まりません");
        return given_.data();
    }
    // Bytes already buffered are returned without a read.
    if (n <= buffer_.size()) return buffer_.data();
    if (n > cap_) Fail("ヘッダーの大きさ " + std::to_string(n) + " バイトは大きすぎます");
    if (n > remaining_) Fail("ヘッダーがファイルの終わりで切れています");
    // Asks for at least n, at least 512, and at least double the current size, so long chains need
    // few reads: with 512 held and n 600, want is 1024, then cut to the cap and the remaining
    // bytes.
    std::size_t want = std::max({n, kFirstRead, buffer_.size() * 2});
    want = static_cast<std::size_t>(std::min<std::uint64_t>({want, cap_, remaining_}));
    const std::size_t have = buffer_.size();
    buffer_.resize(want);
    // Reads only the missing tail after the bytes already held; the resize can move the buffer,
    // invalidating earlier pointers.
    const std::size_t got = file_.ReadAt(start_ + have, buffer_.data() + have, want - have);
    // Keeps only what ReadAt delivered; a short read that leaves fewer than n bytes fails.
    buffer_.resize(have + got);
    if (buffer_.size() < n) Fail("ヘッダーがファイルの終わりで切れています");
    return buffer_.data();
}

void HeaderBytes::Fail(const std::string &reason) const {
    throw CorruptArchive("書庫「" + file_.Path() + "」の " + std::to_string(start_) +
                         " バイト目のヘッダーが壊れています: " + reason);
}

}  // namespace unlha32
