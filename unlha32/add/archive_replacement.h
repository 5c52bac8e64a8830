// A new version of an archive, written in the same folder without a name
// (or, where the file system cannot, under a temporary name) and put in the
// archive's place only once complete and on disk. Until Commit succeeds the
// archive that was there is untouched; a replacement that is dropped, or a
// run that is killed, leaves nothing.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "unlha32/platform/unique_fd.h"

namespace unlha32 {

class ArchiveReplacement {
public:
    // Creates the temporary file beside `archivePath`; it takes the old
    // archive's owner and permissions, from `old`, when there is one, at
    // Commit (the owner where the caller may give it: root can). `shown`
    // names the archive in messages. Throws IoError.
    ArchiveReplacement(const std::string &archivePath, const std::string &shown, std::optional<struct stat> old);
    ~ArchiveReplacement();
    ArchiveReplacement(const ArchiveReplacement &) = delete;
    ArchiveReplacement &operator=(const ArchiveReplacement &) = delete;

    // The new archive's file, for an ArchiveWriter (a duplicate it may own).
    int DuplicateFd() const;
    // A path that opens the new archive for reading, before Commit.
    std::string ReadablePath() const;
    // The folder both live in.
    const std::string &Folder() const { return folder_; }

    // Puts the finished (written and flushed) file in the archive's place and
    // makes that durable. Throws IoError.
    void Commit();

private:
    std::string archive_;
    std::string shown_;
    std::string folder_;
    UniqueFd file_;
    std::string temporary_;  // empty while the file has no name
    std::optional<struct stat> old_;
    bool committed_ = false;
};

}  // namespace unlha32
