// A file being extracted: written without a name (or, where the file system
// cannot, under a temporary name) in its final folder and given its real
// name only by Commit, once the caller has checked it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

#include "unlha32/platform/file_time.h"
#include <string>
#include <vector>

#include "unlha32/base/byte_streams.h"
#include "unlha32/platform/unique_fd.h"

namespace unlha32 {

class TargetDirectory;

class PendingFile : public ByteSink {
public:
    // Made by TargetDirectory::BeginFile; must not outlive it.
    PendingFile(TargetDirectory &owner, UniqueFd folder, std::vector<std::string> components,
                std::vector<std::size_t> createdFolders);
    ~PendingFile() override;  // not committed: the temporary file is removed
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    // Creates the file, without a name where the file system allows (else
    // under a temporary one); Write and Commit do so when it has not been
    // done. Touches the folder only through the open folder itself, so it
    // may run on any thread. Throws IoError; the file can then only be
    // dropped (on the thread that owns the TargetDirectory).
    void Open();

    // Buffered; a write the system refuses (disk full, file too large, quota)
    // throws IoError naming the file. After a throw the file can only be
    // dropped.
    void Write(const std::uint8_t *data, std::size_t size) override;
    // Hands what is buffered to the system now, on the calling thread (the
    // thread that decoded the file, rather than the one that commits it).
    void Flush();

    // Gives the file its final name:
    //  - `mode`: the archived mode, less the process's umask; setuid, setgid,
    //    sticky and the file-type bits are dropped. Without one, 0666 less
    //    the umask.
    //  - `mtime`: set as modification and access time. Without
    //    one, the file keeps the time it was written.
    //  - `replaceExisting` false: fails with IoError, keeping what is there,
    //    if anything (file, folder, link) sits at the name, checked atomically
    //    by the rename itself. True: an existing file or symbolic link at the
    //    name is replaced atomically (the link itself, never what it points
    //    to); a folder is never replaced.
    // After a throw the temporary file is still removed by the destructor.
    // Without `replaceExisting` it looks at nothing but the open folder, so
    // it may run on the thread that wrote the file.
    void Commit(std::optional<mode_t> mode, std::optional<FileTime> mtime, bool replaceExisting);

    // The temporary name inside the final folder, empty while the file has
    // no name at all (for tests and messages).
    const std::string &TemporaryName() const { return temporaryName_; }

private:
    void Abandon() noexcept;
    std::string FinalPath() const;

    TargetDirectory &owner_;
    UniqueFd folder_;
    std::vector<std::string> components_;
    std::vector<std::size_t> createdFolders_;  // depths of the folders made for this file, deepest last
    std::string folderKey_;                    // its folder among the owner's pending files
    std::string temporaryName_;
    UniqueFd file_;
    std::vector<std::uint8_t> buffer_;
    bool committed_ = false;
    bool failed_ = false;
};

}  // namespace unlha32
