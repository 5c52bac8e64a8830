#include "unlha32/format/archive_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "unlha32/base/error.h"
#include "unlha32/format/byte_order.h"
#include "unlha32/format/header_parser.h"

namespace unlha32 {
namespace {

constexpr std::size_t kProbe = kCommonFieldsSize;
// The method ID has a dash at each end.
constexpr std::size_t kMethodIdLastDash = kMethodIdOffset + kMethodIdLength - 1;
constexpr char kPmarcProgramId[] = "-pms-";
// What looks for a program's text reads at a time.
constexpr std::size_t kLookBlock = 64 * 1024;

}  // namespace

ArchiveReader::ArchiveReader(const std::string &path) : file_(path), scanner_(file_) {}

std::optional<std::uint64_t> ArchiveReader::FindFirstHeader() {
    const std::uint64_t size = file_.Size();
    std::uint8_t head[kProbe] = {};
    const std::size_t got = file_.ReadAt(0, head, kProbe);
    if (got == kProbe && LooksLikeMethodId(head + kMethodIdOffset)) return 0;  // a plain archive: parse errors are real errors
    if (size == 1 && head[0] == 0) return std::nullopt;  // only the end mark: no members

    // PMarc's self-extracting program starts with a header of its own whose
    // "data" is the program: the archive follows it.
    const bool pmarcProgram = got == kProbe && std::memcmp(head + kMethodIdOffset, kPmarcProgramId, kMethodIdLength) == 0;
    if (pmarcProgram) {
        const std::uint64_t after = std::uint64_t{head[0]} + 2 + le::Read32(head + kCompressedSizeOffset);
        if (after < size && scanner_.ParseAt(after, HeaderChecks::All)) return after;
    }
    const std::optional<std::uint64_t> first = scanner_.FindFrom(0);
    if (!first) throw CorruptArchive("「" + file_.Path() + "」は LHA書庫ではありません");
    // No program starts with an end mark or a dash where a method ID would
    // be: those bytes are the first header, damaged.
    const bool program = (head[0] == 'M' && head[1] == 'Z') || pmarcProgram;
    if (skipped_ && got == kProbe && !program && (head[0] == 0 || (head[kMethodIdOffset] == '-' && head[kMethodIdLastDash] == '-'))) {
        skipped_(SkippedBytes{0, *first, "書庫「" + file_.Path() + "」の先頭のヘッダーが壊れています", std::nullopt});
        return first;
    }
    if (!StubWithOwnMemberBefore(*first)) return first;
    // The Amiga and DOS stubs keep their usage text as a member between
    // the program and the archive: the archive is the one after it.
    const MemberHeader own = ParseHeaderAt(file_, *first);
    const std::optional<std::uint64_t> real = scanner_.FindFrom(own.dataOffset + own.compressedSize);
    return real ? real : first;
}

bool ArchiveReader::StubWithOwnMemberBefore(std::uint64_t offset) {
    static constexpr std::string_view kTexts[] = {"LhASFX V1.2,", "LHA-SFX"};
    constexpr std::size_t kOverlap = 16;  // longer than any text, so none is missed at a block's edge
    std::vector<std::uint8_t> block(kLookBlock + kOverlap);
    for (std::uint64_t base = 0; base < offset; base += kLookBlock) {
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

bool ArchiveReader::Recover(std::uint64_t at, const std::string &reason) {
    // A header whose own sizes still lead to a sound header: it alone is lost.
    if (std::optional<MemberHeader> damaged = scanner_.ParseAt(at, HeaderChecks::SkipChecksum)) {
        if (DataInsideFile(*damaged, file_.Size())) {
            const std::uint64_t end = damaged->dataOffset + damaged->compressedSize;
            if (end > at && scanner_.SoundHeaderOrEndAt(end)) {
                skipped_(SkippedBytes{at, end, reason, std::move(*damaged)});
                position_ = end;
                return true;
            }
        }
    }
    // Else the next sound header, from the start of the last member's data:
    // bytes lost from the middle of an archive move the headers after them
    // into the stretch that member declared as its own.
    const std::uint64_t from = lastDataOffset_.value_or(at + 1);
    std::optional<std::uint64_t> found = scanner_.FindFrom(from);
    if (found && *found == at) found = scanner_.FindFrom(at + 1);
    if (!found) return false;
    skipped_(SkippedBytes{at, *found, reason, std::nullopt});
    position_ = *found;
    return true;
}

std::optional<MemberHeader> ArchiveReader::Next() {
    if (!cutShort_.empty()) {
        const std::string message = std::move(cutShort_);
        cutShort_.clear();
        finished_ = true;
        if (!skipped_ || !Recover(position_, message)) throw ArchiveCutShort(message);
    } else {
        if (finished_) return std::nullopt;
        if (!started_) {
            // Until the first header is read whole, an error ends the walk.
            started_ = true;
            finished_ = true;
            const auto first = FindFirstHeader();
            if (!first) return std::nullopt;
            position_ = *first;
        }
    }
    // Until this header is read whole, an error ends the walk: what follows
    // a broken header cannot be found, unless the walk reads past damage.
    finished_ = true;
    while (true) {
        std::optional<MemberHeader> next;
        try {
            next = ParseHeaderOrEnd(file_, position_);
        } catch (const CorruptArchive &e) {
            if (!skipped_ || !Recover(position_, e.what())) throw;
            continue;
        }
        if (!next) {
            // An end mark with more than padding after it may be a header
            // that was zeroed: read past when members follow. Bytes a writer
            // or a user put after the end (a signature, notes) are no damage;
            // a whole header of zeros before them is.
            if (skipped_ && position_ < file_.Size() && !scanner_.OnlyPaddingFrom(position_)) {
                const std::string reason = "書庫「" + file_.Path() + "」の " + std::to_string(position_) +
                                           " バイト目: 終わりの印の後にまだデータがあります";
                if (Recover(position_, reason)) continue;
                if (scanner_.ZeroedHeaderAt(position_)) skipped_(SkippedBytes{position_, std::nullopt, reason, std::nullopt});
            }
            return std::nullopt;
        }
        MemberHeader &header = *next;
        header.assumedNames = assumedNames_;
        lastDataOffset_ = header.dataOffset;
        const std::uint64_t size = file_.Size();
        finished_ = false;
        if (DataInsideFile(header, size)) {
            position_ = header.dataOffset + header.compressedSize;
        } else {
            // The data is cut short: the member is still given (what can be read
            // of it is), and the next call says where the archive ends early.
            position_ = header.dataOffset;
            cutShort_ = "書庫「" + file_.Path() + "」が途中で切れています: " + std::to_string(header.dataOffset) +
                        " バイト目からのメンバーのデータ (" + std::to_string(header.compressedSize) + " バイト) の途中、" +
                        std::to_string(size) + " バイトで書庫が終わっています。これより後のメンバーは読めません";
        }
        return next;
    }
}

}  // namespace unlha32
