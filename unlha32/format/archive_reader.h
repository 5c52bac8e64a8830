// Walks an archive's member headers in order, without reading member data.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "unlha32/format/archive_file.h"
#include "unlha32/format/header_scanner.h"
#include "unlha32/format/member_header.h"

namespace unlha32 {

// What a walk that reads past damage passed over. The header expected at
// `at` could not be read, for `reason`; the walk goes on with the header at
// `resumeAt`, which may lie before `at` when damage cut the data of the
// member before it, or nowhere when nothing readable follows. When the
// damaged header's own sizes still led to a sound header, `member` is what
// could be read of it, unchecked.
struct SkippedBytes {
    std::uint64_t at = 0;
    std::optional<std::uint64_t> resumeAt;
    std::string reason;
    std::optional<MemberHeader> member;
};

class ArchiveReader {
public:
    // Opens the file; throws IoError with the file's name and the system's reason.
    explicit ArchiveReader(const std::string &path);

    // The next member's header, or std::nullopt at the end of the archive (end
    // of file, or a 0 byte where a header would start). The first call skips a
    // self-extracting program or other bytes before the first header. Throws
    // CorruptArchive saying what is wrong and at which byte offset. A member
    // whose data runs past the end of the file is still returned; the call
    // after it throws ArchiveCutShort saying where the archive ends early.
    // After an error, the walk is over: later calls give std::nullopt.
    std::optional<MemberHeader> Next();

    // From now on, a header that cannot be trusted no longer ends the walk
    // when a sound header follows it somewhere: the walk goes on from there
    // and `skipped` hears what was passed over, before the member after it
    // is returned. Only where no sound header follows does Next throw as
    // above. An archive without damage is read exactly as without this.
    void ReadPastDamage(std::function<void(const SkippedBytes &)> skipped) { skipped_ = std::move(skipped); }

    // From now on, names whose header names no code page are read in
    // `charset` instead of the guess; nothing restores the guess.
    void AssumeNames(std::optional<NameCharset> charset) { assumedNames_ = charset; }

    const ArchiveFile &File() const { return file_; }

private:
    std::optional<std::uint64_t> FindFirstHeader();
    // True when the bytes before `offset` hold the text of a self-extracting
    // program that carries a member of its own before the archive.
    bool StubWithOwnMemberBefore(std::uint64_t offset);
    // Finds where the walk goes on after the header at `at` could not be
    // read; false when nothing sound follows.
    bool Recover(std::uint64_t at, const std::string &reason);

    ArchiveFile file_;
    HeaderScanner scanner_;  // where the walk must look for a header
    std::uint64_t position_ = 0;
    // Where the last member returned began its data: a header that damage
    // moved may lie inside what that member declared as its own.
    std::optional<std::uint64_t> lastDataOffset_;
    bool started_ = false;
    bool finished_ = false;
    std::string cutShort_;  // said by the next call: the last member's data is cut
    std::function<void(const SkippedBytes &)> skipped_;
    std::optional<NameCharset> assumedNames_;
};

}  // namespace unlha32
