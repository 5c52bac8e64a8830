// A new version of an archive, written under a temporary name in the same
// folder and put in the archive's place only once complete and on disk.
// Until Commit succeeds the archive that was there is untouched; a
// replacement that is dropped removes its temporary file.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace unlha32 {

class ArchiveReplacement {
public:
    // Creates the temporary file beside `archivePath`; it takes the old
    // archive's permissions, `oldMode`, when there is one, at Commit. `shown`
    // names the archive in messages. Throws IoError.
    ArchiveReplacement(const std::string &archivePath, const std::string &shown, std::optional<mode_t> oldMode);
    ~ArchiveReplacement();
    ArchiveReplacement(const ArchiveReplacement &) = delete;
    ArchiveReplacement &operator=(const ArchiveReplacement &) = delete;

    // Where to write the new archive.
    const std::string &TemporaryPath() const { return temporary_; }
    // The folder both live in.
    const std::string &Folder() const { return folder_; }

    // Renames the finished (flushed and closed) temporary file over the
    // archive and makes the rename itself durable. Throws IoError.
    void Commit();

private:
    std::string archive_;
    std::string shown_;
    std::string folder_;
    std::string temporary_;
    std::optional<mode_t> oldMode_;
    bool committed_ = false;
};

}  // namespace unlha32
