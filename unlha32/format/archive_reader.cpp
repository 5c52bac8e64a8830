#include "unlha32/format/archive_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "unlha32/base/error.h"
#include "unlha32/format/header_parser.h"

namespace unlha32 {
namespace {

constexpr std::size_t kScanBlock = 64 * 1024;
// Bytes of a header that a quick look needs: the method ID and the level.
constexpr std::size_t kProbe = 22;

// A cheap look at a possible header before parsing it in full.
bool Plausible(const std::uint8_t *p) {
    return LooksLikeMethodId(p + 2) && p[20] <= 3;
}

// A header found by scanning must also have its data inside the file: inside
// a program, the bytes that look like a header by chance rarely do.
bool SaneCandidate(const ArchiveFile &file, std::uint64_t offset) {
    try {
        const MemberHeader h = ParseHeaderAt(file, offset);
        return h.dataOffset <= file.Size() && h.compressedSize <= file.Size() - h.dataOffset;
    } catch (const CorruptArchive &) {
        return false;
    }
}

}  // namespace

ArchiveReader::ArchiveReader(const std::string &path) : file_(path) {}

std::optional<std::uint64_t> ArchiveReader::FindFirstHeader() {
    const std::uint64_t size = file_.Size();
    std::uint8_t head[kProbe] = {};
    const std::size_t got = file_.ReadAt(0, head, kProbe);
    if (got == kProbe && LooksLikeMethodId(head + 2)) return 0;  // a plain archive: parse errors are real errors
    if (size == 1 && head[0] == 0) return std::nullopt;  // only the end mark: no members

    const std::optional<std::uint64_t> first = ScanForHeader(0);
    if (!first) throw CorruptArchive("「" + file_.Path() + "」は LHA書庫ではありません");
    if (!StubWithOwnMemberBefore(*first)) return first;
    // The Amiga and DOS stubs keep their usage text as a member between
    // the program and the archive: the archive is the one after it.
    const MemberHeader own = ParseHeaderAt(file_, *first);
    const std::optional<std::uint64_t> real = ScanForHeader(own.dataOffset + own.compressedSize);
    return real ? real : first;
}

std::optional<std::uint64_t> ArchiveReader::ScanForHeader(std::uint64_t from) {
    const std::uint64_t size = file_.Size();
    std::vector<std::uint8_t> block(kScanBlock + kProbe);
    for (std::uint64_t base = from; base < size; base += kScanBlock) {
        const std::size_t n = file_.ReadAt(base, block.data(), block.size());
        if (n < kProbe) break;
        const std::size_t last = std::min(kScanBlock, n - kProbe + 1);
        for (std::size_t i = 0; i < last;) {
            // The method ID starts at offset 2 of a header: look for its '-'.
            const void *dash = std::memchr(block.data() + i + 2, '-', last - i);
            if (dash == nullptr) break;
            const std::size_t at = static_cast<const std::uint8_t *>(dash) - block.data() - 2;
            if (at >= last) break;
            const std::uint64_t offset = base + at;
            if (offset != 0 && Plausible(block.data() + at) && SaneCandidate(file_, offset)) return offset;
            i = at + 1;
        }
    }
    return std::nullopt;
}

bool ArchiveReader::StubWithOwnMemberBefore(std::uint64_t offset) {
    static constexpr std::string_view kTexts[] = {"LhASFX V1.2,", "LHA-SFX"};
    constexpr std::size_t kOverlap = 16;  // longer than any text, so none is missed at a block's edge
    std::vector<std::uint8_t> block(kScanBlock + kOverlap);
    for (std::uint64_t base = 0; base < offset; base += kScanBlock) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), offset - base));
        const std::size_t n = file_.ReadAt(base, block.data(), want);
        const std::string_view bytes(reinterpret_cast<const char *>(block.data()), n);
        for (const std::string_view text : kTexts) {
            if (bytes.find(text) != std::string_view::npos) return true;
        }
        if (n < want) break;
    }
    return false;
}

std::optional<MemberHeader> ArchiveReader::Next() {
    if (!cutShort_.empty()) {
        const std::string message = std::move(cutShort_);
        cutShort_.clear();
        throw ArchiveCutShort(message);
    }
    if (finished_) return std::nullopt;
    // Until this header is read whole, an error ends the walk: what follows
    // a broken header cannot be found.
    finished_ = true;
    if (!started_) {
        started_ = true;
        const auto first = FindFirstHeader();
        if (!first) return std::nullopt;
        position_ = *first;
    }
    std::optional<MemberHeader> next = ParseHeaderOrEnd(file_, position_);
    if (!next) return std::nullopt;
    MemberHeader &header = *next;
    const std::uint64_t size = file_.Size();
    if (header.dataOffset <= size && header.compressedSize <= size - header.dataOffset) {
        position_ = header.dataOffset + header.compressedSize;
        finished_ = false;
    } else {
        // The data is cut short: the member is still given (what can be read
        // of it is), and the next call says where the archive ends early.
        cutShort_ = "書庫「" + file_.Path() + "」が途中で切れています: " + std::to_string(header.dataOffset) + " バイト目からのメンバーのデータ (" +
                    std::to_string(header.compressedSize) + " バイト) の途中、" + std::to_string(size) +
                    " バイトで書庫が終わっています。これより後のメンバーは読めません";
    }
    return next;
}

}  // namespace unlha32
