#include "unlha32/platform/pending_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>


#include "unlha32/platform/folder_walk.h"
#include "unlha32/platform/io_failure.h"
#include "unlha32/platform/target_directory.h"
#include "unlha32/platform/file_io.h"
#include "unlha32/platform/permissions.h"
#include "unlha32/platform/rename_no_replace.h"
#include "unlha32/platform/temporary_files.h"

namespace unlha32 {

namespace {

// Small pieces are gathered before they reach the system; the decoders hand
// over whole chunks, which go straight through without a copy.
constexpr std::size_t kBufferSize = 256 * 1024;
constexpr std::size_t kDirectWrite = 16 * 1024;

}  // namespace

PendingFile::PendingFile(TargetDirectory &owner, UniqueFd folder, std::vector<std::string> components,
                         std::vector<std::size_t> createdFolders)
    : owner_(owner), folder_(std::move(folder)), components_(std::move(components)),
      createdFolders_(std::move(createdFolders)),
      folderKey_(owner_.AddPendingFile({components_.begin(), components_.end() - 1})) {}

void PendingFile::Open() {
    if (file_.Valid()) return;
    // Without a name until Commit, where the file system allows: a run
    // killed meanwhile leaves nothing behind.
    std::optional<TemporaryFile> file = CreateWorkFile(folder_.Get(), O_WRONLY, 0600);
    if (!file) {
        const int error = errno;
        failed_ = true;
        throw SystemFailure(FinalPath(), "を作成できません", error);
    }
    file_ = std::move(file->fd);
    temporaryName_ = std::move(file->name);
}

PendingFile::~PendingFile() {
    owner_.RemovePendingFile(folderKey_);
    if (!committed_) Abandon();
    owner_.RemoveFoldersNoLongerInUse();
}

std::string PendingFile::FinalPath() const { return owner_.DisplayPath(components_); }

void PendingFile::Write(const std::uint8_t *data, std::size_t size) {
    if (committed_ || failed_) throw IoError("「" + FinalPath() + "」への書き込みは既に終わっています。");
    Open();
    try {
        if (size >= kDirectWrite || buffer_.size() + size > kBufferSize) Flush();
        if (size >= kDirectWrite) {
            WriteAll(file_.Get(), data, size, FinalPath());
        } else {
            buffer_.insert(buffer_.end(), data, data + size);
        }
    } catch (...) {
        failed_ = true;
        throw;
    }
}

void PendingFile::Flush() {
    if (buffer_.empty()) return;
    try {
        WriteAll(file_.Get(), buffer_.data(), buffer_.size(), FinalPath());
    } catch (...) {
        failed_ = true;
        throw;
    }
    buffer_.clear();
}

void PendingFile::Commit(std::optional<mode_t> mode, std::optional<FileTime> mtime, bool replaceExisting) {
    if (committed_ || failed_) throw IoError("「" + FinalPath() + "」への書き込みは既に終わっています。");
    Open();
    failed_ = true;  // until the rename succeeds, whatever throws leaves only cleanup to do
    const std::string shown = FinalPath();
    Flush();
    const mode_t permissions = mode ? ArchivedPermissions(*mode, owner_.Umask()) : owner_.DefaultFileMode();
    if (::fchmod(file_.Get(), permissions) != 0) throw SystemFailure(shown, "の属性を設定できません", errno);
    if (mtime) {
        struct timespec times[2];
        mtime->Fill(times);
        if (::futimens(file_.Get(), times) != 0) throw SystemFailure(shown, "の日時を設定できません", errno);
    }
    const std::string &name = components_.back();
    // Replacing a file by rename is atomic for programs, but without a flush a
    // crash soon after could leave neither the old contents nor the new ones.
    // New names need no such care, and skipping it keeps extraction fast.
    if (replaceExisting && EntryAt(folder_.Get(), name, shown) == EntryKind::File) {
        if (::fsync(file_.Get()) != 0) throw SystemFailure(shown, "に書き込めません", errno);
    }
    const bool unnamed = temporaryName_.empty();
    int renamed = 0;
    if (unnamed && !replaceExisting) {
        renamed = LinkUnnamed(file_.Get(), folder_.Get(), name);  // a name that is taken stays as it is
    } else if (unnamed) {
        // Named beside the file it replaces, then renamed over it in one step.
        const std::optional<std::string> linked =
            CreateUnderTemporaryName([&](const std::string &n) { return LinkUnnamed(file_.Get(), folder_.Get(), n) == 0; });
        if (!linked) throw SystemFailure(shown, "を作成できません", errno);
        temporaryName_ = *linked;
    }
    if (::close(file_.Release()) != 0) throw SystemFailure(shown, "に書き込めません", errno);
    if (!unnamed || replaceExisting) {
        renamed = RenameInFolder(folder_.Get(), temporaryName_.c_str(), name.c_str(), replaceExisting);
    }
    if (renamed != 0) {
        const int error = errno;
        if (error == EEXIST) throw IoError("「" + shown + "」は既に存在するため、置き換えません。");
        if (error == EISDIR || error == ENOTEMPTY) {
            throw IoError("「" + shown + "」はフォルダーなので、ファイルで置き換えられません。");
        }
        throw SystemFailure(shown, "を作成できません", error);
    }
    committed_ = true;
}

void PendingFile::Abandon() noexcept {
    file_.Reset();
    if (!temporaryName_.empty()) ::unlinkat(folder_.Get(), temporaryName_.c_str(), 0);
    folder_.Reset();
    if (createdFolders_.empty()) return;
    try {
        std::vector<std::vector<std::string>> made;  // deepest first
        for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) {
            made.emplace_back(components_.begin(), components_.begin() + static_cast<std::ptrdiff_t>(*it));
        }
        owner_.RemoveFoldersMadeFor(std::move(made));
    } catch (...) {
        // Only memory can fail here; an empty folder left behind is harmless.
    }
}

}  // namespace unlha32
