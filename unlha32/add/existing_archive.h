// The archive that "A" adds to: its members read once, before anything is
// written, and copied into the new archive exactly as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/base/byte_streams.h"
#include "unlha32/format/archive_reader.h"
#include "unlha32/format/member_header.h"

namespace unlha32 {

struct ExistingMember {
    MemberHeader header;
    std::string name;  // UTF-8, as a new member of the same name would have it
};

class ExistingArchive {
public:
    // Reads every header. Throws CorruptArchive (or IoError) when the archive
    // cannot be read to its end, since changing it would then lose members,
    // and when a file that is not empty holds no member at all: it is some
    // other file, not an archive.
    // `names`: the charset of names whose header names no code page,
    // instead of the guess (the user's setting), so that a new member
    // replaces the old one its name matches as the user reads it.
    explicit ExistingArchive(const std::string &path, std::optional<NameCharset> names = std::nullopt);

    const std::vector<ExistingMember> &Members() const { return members_; }

    // Bytes before the first header (a self-extracting program), copied as they are.
    void CopyPrologue(ByteSink &out) const;
    std::uint64_t PrologueSize() const { return members_.empty() ? 0 : members_.front().header.headerOffset; }
    // The member's header and data, byte for byte.
    void CopyMember(const ExistingMember &member, ByteSink &out) const;
    // Bytes after the end mark (some tools append notes or signatures
    // there), copied as they are after the new end mark.
    void CopyEpilogue(ByteSink &out) const;

private:
    void CopyRange(std::uint64_t offset, std::uint64_t size, ByteSink &out) const;

    ArchiveReader reader_;
    std::vector<ExistingMember> members_;
    std::uint64_t epilogue_ = 0;  // where the bytes after the end mark start
};

}  // namespace unlha32
