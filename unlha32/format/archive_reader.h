// Walks an archive's member headers in order, without reading member data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "unlha32/format/archive_file.h"
#include "unlha32/format/member_header.h"

namespace unlha32 {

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

    const ArchiveFile &File() const { return file_; }

private:
    std::optional<std::uint64_t> FindFirstHeader();
    // The first sound header at or after `from`, found by scanning.
    std::optional<std::uint64_t> ScanForHeader(std::uint64_t from);
    // True when the bytes before `offset` hold the text of a self-extracting
    // program that carries a member of its own before the archive.
    bool StubWithOwnMemberBefore(std::uint64_t offset);

    ArchiveFile file_;
    std::uint64_t position_ = 0;
    bool started_ = false;
    bool finished_ = false;
    std::string cutShort_;  // said by the next call: the last member's data is cut
};

}  // namespace unlha32
