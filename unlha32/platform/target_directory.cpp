/*
 * Creates extracted entries under one open extraction folder: regular files through PendingFile
 * objects, folders through MakeDirectory, and symbolic links through MakeSymlink. The parent
 * folder opened last is kept open for the next lookup. Every folder created here is recorded, so
 * that folders made only for a file dropped uncommitted are removed deepest first once no pending
 * file still lies under them. Each link is resolved before it exists, and earlier links that
 * looked up its name are resolved again, all within step budgets. Folder modes and times wait
 * until Finish.
 */
#include "unlha32/platform/target_directory.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "unlha32/platform/folder_walk.h"
#include "unlha32/platform/io_failure.h"
#include "unlha32/platform/link_containment.h"
#include "unlha32/platform/member_path.h"
#include "unlha32/platform/permissions.h"
#include "unlha32/platform/rename_no_replace.h"
#include "unlha32/platform/temporary_files.h"

namespace unlha32 {

namespace {

// Names one link check may look at, and all of them in one extraction: far
// beyond what real links need, small enough that an archive of hostile links
// cannot stall extraction for more than seconds.
constexpr std::size_t kStepsPerLinkCheck = 16384;
// One shifted left by 23 is 8,388,608 steps in all, enough for 512 full per-link checks of 16384.
constexpr std::size_t kStepsPerExtraction = std::size_t{1} << 23;
// Charged on top of each resolution's own steps, together with one step per folder level of the
// link's parent, for opening and reading.
constexpr std::size_t kStepsPerLinkOverhead = 16;

// Creates `path` and its parents, following links: the path is the user's.
void CreateFolders(const std::string &path) {
    // Calls mkdir on each prefix that ends just before a '/', and on the whole path: "out/x/y"
    // gives "out", "out/x", then "out/x/y". Each is made with 0777, which the umask narrows.
    for (std::size_t end = 1; end <= path.size(); ++end) {
        if (end != path.size() && path[end] != '/') continue;
        const std::string prefix = path.substr(0, end);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            throw SystemFailure(prefix, "を作成できません", errno);
        }
    }
}

// Needs at least one component; every caller passes a path already checked by RequireComponents or
// one stored as a link.
std::vector<std::string> Parent(const std::vector<std::string> &components) {
    return {components.begin(), components.end() - 1};
}

void RequireComponents(const std::vector<std::string> &components) {
    if (components.empty()) throw IoError("展開先の中の名前が空です。");
}

}  // namespace

// An empty path means the current folder. The path, with its parents, is created only when the
// first open fails with ENOENT. Any other failure, or a failing second open, throws; ENOTDIR gets
// its own message.
TargetDirectory::TargetDirectory(const std::string &path)
    : path_(path.empty() ? "." : path), linkCheckSteps_(kStepsPerExtraction) {
    // Read once and kept; every mode given below derives from it. For example, umask 022 makes the
    // default file mode 0644.
    umask_ = CurrentUmask();
    defaultFileMode_ = 0666 & ~umask_;
    int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        CreateFolders(path_);
        fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) {
        if (errno == ENOTDIR) throw IoError("展開先「" + path_ + "」はフォルダーではありません。");
        throw SystemFailure(path_, "を展開先として開けません", errno);
    }
    root_ = UniqueFd(fd);
}

TargetDirectory::~TargetDirectory() = default;

std::string TargetDirectory::DisplayPath(const std::vector<std::string> &components) const {
    return ShownPath({root_.Get(), path_}, components, components.size());
}

// True when the cached folder's path equals the components less the last name: for {"a","b","f"}
// the cache must hold {"a","b"}. Callers reject an empty vector first.
bool TargetDirectory::IsRecentParent(const std::vector<std::string> &components) const {
    return recentFolder_.Valid() && recentComponents_.size() == components.size() - 1 &&
           std::equal(recentComponents_.begin(), recentComponents_.end(), components.begin());
}

// Returns a descriptor of its own for the folder that holds the last component. When the cache
// matches, this is a duplicate of the cached descriptor. Otherwise OpenFolder walks from the root,
// making missing levels when `create` is set and listing their depths in `created`. A duplicate of
// that result becomes the new cache, so the caller may close its copy freely.
UniqueFd TargetDirectory::OpenParent(const std::vector<std::string> &components, bool create,
                                     std::vector<std::size_t> *created) const {
    const std::size_t count = components.size() - 1;
    if (IsRecentParent(components)) {
        const int fd = ::fcntl(recentFolder_.Get(), F_DUPFD_CLOEXEC, 0);
        // If duplicating fails, the folder is simply walked to again below.
        if (fd >= 0) return UniqueFd(fd);
    }
    UniqueFd folder = OpenFolder({root_.Get(), path_}, components, count, create, created);
    if (folder.Valid()) {
        recentFolder_ = UniqueFd(::fcntl(folder.Get(), F_DUPFD_CLOEXEC, 0));
        recentComponents_.assign(components.begin(), components.begin() + static_cast<std::ptrdiff_t>(count));
    }
    return folder;
}

// Called before folders may be removed, so that no later lookup reuses a descriptor of a folder
// that has lost its name.
void TargetDirectory::ForgetRecentFolder() {
    recentFolder_.Reset();
    recentComponents_.clear();
}

EntryKind TargetDirectory::Existing(const std::vector<std::string> &components) const {
    RequireComponents(components);
    // Asked before every file: the folder of the one before is looked in as
    // it is kept open, without a copy of it.
    if (IsRecentParent(components)) {
        return EntryAt(recentFolder_.Get(), components.back(), DisplayPath(components));
    }
    const UniqueFd folder = OpenParent(components, false, nullptr);
    // A missing parent folder means nothing sits at the name.
    if (!folder.Valid()) return EntryKind::Nothing;
    return EntryAt(folder.Get(), components.back(), DisplayPath(components));
}

// True only when the name, a link itself and not what it points to, has the same device and inode
// as `identity`. A missing folder or entry gives false.
bool TargetDirectory::IsFile(const std::vector<std::string> &components, const struct stat &identity) const {
    RequireComponents(components);
    const UniqueFd folder = OpenParent(components, false, nullptr);
    struct stat st {};
    if (!folder.Valid() || ::fstatat(folder.Get(), components.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    return st.st_dev == identity.st_dev && st.st_ino == identity.st_ino;
}

// Gives whole seconds from the entry itself, with links not followed. A missing entry, or an
// IoError while opening its folders, gives nullopt rather than a throw.
std::optional<std::int64_t> TargetDirectory::ModificationTime(const std::vector<std::string> &components) const {
    RequireComponents(components);
    try {
        const UniqueFd folder = OpenParent(components, false, nullptr);
        struct stat st {};
        if (!folder.Valid() || ::fstatat(folder.Get(), components.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(st.st_mtime);
    } catch (const IoError &) {
        return std::nullopt;
    }
}

// Missing parent folders are made now and recorded both in madeHere_ and in the PendingFile, which
// removes them again if it is dropped uncommitted. The file itself is not created yet.
std::unique_ptr<PendingFile> TargetDirectory::PrepareFile(const std::vector<std::string> &components) {
    RequireComponents(components);
    std::vector<std::size_t> created;
    UniqueFd folder = OpenParent(components, true, &created);
    RememberCreated(components, created);
    return std::make_unique<PendingFile>(*this, std::move(folder), components, std::move(created));
}

// If Open throws, the unique_ptr destroys the PendingFile, whose destructor removes the folders
// just made for it.
std::unique_ptr<PendingFile> TargetDirectory::BeginFile(const std::vector<std::string> &components) {
    std::unique_ptr<PendingFile> file = PrepareFile(components);
    file->Open();
    return file;
}

// Makes the folder and any missing parents, then records it in folders_ so that Finish sets its
// mode and time and RemoveFoldersMadeFor never removes it. A second call for the same folder
// reuses the entry and overwrites the mode or time only where it supplies one.
void TargetDirectory::MakeDirectory(const std::vector<std::string> &components, std::optional<mode_t> mode,
                                    std::optional<FileTime> mtime) {
    RequireComponents(components);
    std::vector<std::size_t> created;
    OpenFolder({root_.Get(), path_}, components, components.size(), true, &created);
    RememberCreated(components, created);
    const std::string joined = JoinComponents(components);
    FolderAttributes &attributes = folders_[joined];
    attributes.components = components;
    // A folder that was there before keeps its mode, owner and times: the
    // archive may name ".ssh" or any other folder of the user's.
    if (madeHere_.count(joined) == 0) return;
    // For example, an archived 0755 with umask 022 stays 0755, and 0777 with umask 027 gives 0750.
    if (mode) attributes.mode = ArchivedPermissions(*mode, umask_);
    if (mtime) attributes.mtime = mtime;
}

// Each depth d names the first d components: depth 2 of {"a","b","c"} records "a/b".
void TargetDirectory::RememberCreated(const std::vector<std::string> &components,
                                      const std::vector<std::size_t> &depths) {
    for (const std::size_t depth : depths) {
        madeHere_.insert(JoinComponents({components.begin(), components.begin() + static_cast<std::ptrdiff_t>(depth)}));
    }
}

// The key is the parent folder's joined path, "" for a file at the top. The PendingFile keeps the
// key to remove its entry when destroyed.
std::string TargetDirectory::AddPendingFile(const std::vector<std::string> &folder) {
    std::string key = JoinComponents(folder);
    pendingFolders_.insert(key);
    return key;
}

// Erases a single matching entry through its iterator; an absent key does nothing.
void TargetDirectory::RemovePendingFile(const std::string &key) noexcept {
    if (const auto it = pendingFolders_.find(key); it != pendingFolders_.end()) pendingFolders_.erase(it);
}

// For "a", the scan starts at "a" and stops at the first key that does not begin with it. "a" and
// "a/b" count, while "a-x" shares the prefix but fails the '/' test and is passed over. For the
// top folder, "", any pending file counts.
bool TargetDirectory::HasPendingFilesIn(const std::vector<std::string> &folder) const {
    const std::string path = JoinComponents(folder);
    // Every entry at or under `path` starts with it, and those sort together.
    for (auto it = pendingFolders_.lower_bound(path); it != pendingFolders_.end(); ++it) {
        if (it->compare(0, path.size(), path) != 0) break;
        if (it->size() == path.size() || (*it)[path.size()] == '/') return true;
    }
    return false;
}

// Removes the given folders one level at a time, deepest first. It stops at the first one that the
// archive named as a folder or that rmdir refuses. When a folder still has pending files under it,
// that folder and the shallower ones are parked in foldersInUse_ and retried when a pending file
// goes away.
void TargetDirectory::RemoveFoldersMadeFor(std::vector<std::vector<std::string>> deepestFirst) noexcept {
    if (deepestFirst.empty()) return;
    ForgetRecentFolder();  // it may be one of them
    try {
        for (std::size_t i = 0; i < deepestFirst.size(); ++i) {
            const std::vector<std::string> &folder = deepestFirst[i];
            if (WasMadeAsDirectory(folder)) return;  // the archive's own folder stays
            if (HasPendingFilesIn(folder)) {
                // Keeps entries from i onward: for {"a/b/c","a/b","a"} with a pending file in
                // "a/b", the lists {"a/b"} and {"a"} wait.
                deepestFirst.erase(deepestFirst.begin(), deepestFirst.begin() + static_cast<std::ptrdiff_t>(i));
                foldersInUse_.push_back(std::move(deepestFirst));
                return;
            }
            // The parent is opened without creating anything. If it is gone, or rmdir fails, the
            // shallower folders are left as well, since each of them still holds this one.
            const UniqueFd parent = OpenFolder({root_.Get(), path_}, folder, folder.size() - 1, false);
            // rmdir refuses a folder that something was put in.
            if (!parent.Valid() || ::unlinkat(parent.Get(), folder.back().c_str(), AT_REMOVEDIR) != 0) return;
        }
    } catch (...) {
        // Left behind, empty: harmless.
    }
}

// Swapped out first because RemoveFoldersMadeFor may park lists in foldersInUse_ again while the
// loop runs; each waiting list is tried once per call.
void TargetDirectory::RemoveFoldersNoLongerInUse() noexcept {
    if (foldersInUse_.empty()) return;
    std::vector<std::vector<std::vector<std::string>>> waiting;
    waiting.swap(foldersInUse_);
    for (auto &folders : waiting) RemoveFoldersMadeFor(std::move(folders));
}

// True for any folder passed to MakeDirectory, whether it was made here or was already there.
bool TargetDirectory::WasMadeAsDirectory(const std::vector<std::string> &components) const {
    return folders_.count(JoinComponents(components)) != 0;
}

// A link is made in five steps: its text checked, where it leads checked
// (and where the links made before it lead, now that it exists), the name
// checked, the link made under a temporary name with its time, then renamed
// into place and remembered for the links that come after it.
void TargetDirectory::MakeSymlink(const std::vector<std::string> &components, std::string_view target,
                                  bool replaceExisting, std::optional<FileTime> mtime) {
    RequireComponents(components);
    const std::string shown = DisplayPath(components);
    const std::string targetText(target);
    RequireRelativeLinkText(shown, targetText);
    std::vector<std::size_t> created;
    // Only the parent folders are opened, created where missing and recorded as made here.
    const UniqueFd folder = OpenFolder({root_.Get(), path_}, components, components.size() - 1, true, &created);
    RememberCreated(components, created);
    const PlannedLink planned{components, targetText};
    // Runs before anything is created at the name, so a refused link leaves nothing at it.
    LinkChecks checks = CheckLinksStayInside(planned, shown);
    RequireFreeLinkName(folder.Get(), components.back(), shown, replaceExisting);
    const std::string temporary = CreateLinkUnderTemporaryName(folder.Get(), targetText, mtime, shown);
    PutInPlace(folder.Get(), temporary, components.back(), replaceExisting, shown);
    // Recorded only after the rename succeeds, so a refused or failed link never enters links_ or
    // linksVisiting_.
    RememberLink(components, std::move(checks));
}

// Rejects empty text, text holding NUL and any absolute target; relative text is judged later by
// resolution.
void TargetDirectory::RequireRelativeLinkText(const std::string &shown, const std::string &targetText) {
    if (targetText.empty() || targetText.find('\0') != std::string::npos) {
        throw IoError("シンボリックリンク「" + shown + "」の指す先が正しくないため、作成しません。");
    }
    if (targetText.front() == '/') {
        throw IoError("シンボリックリンク「" + shown + "」は絶対パス「" + targetText +
                      "」を指しています。展開先の外を指すリンクは作成しません。");
    }
}

LinkResolution TargetDirectory::ResolveWithinBudget(const std::vector<std::string> &from, std::string_view text,
                                                    const PlannedLink &planned) {
    // One resolution within both the per-link and the extraction's budget.
    std::size_t budget = std::min(kStepsPerLinkCheck, linkCheckSteps_);
    // ResolveLinkTarget counts `budget` down as it steps, so the amount granted minus what is left
    // is what it used.
    const std::size_t granted = budget;
    LinkResolution resolution = ResolveLinkTarget(root_.Get(), from, text, planned, budget);
    // Opening the link's folder and reading it count too.
    linkCheckSteps_ -= std::min(linkCheckSteps_, granted - budget + kStepsPerLinkOverhead + from.size());
    return resolution;
}

namespace {

// TooComplex gets its own message; every other verdict gets the caller's text about leaving the
// folder.
[[noreturn]] void RefuseLink(LinkVerdict verdict, const std::string &shown, const std::string &targetText,
                             const std::string &outsideMessage) {
    if (verdict == LinkVerdict::TooComplex) {
        throw IoError("シンボリックリンク「" + shown + "」の指す「" + targetText +
                      "」はたどる手順が多すぎて展開先の中に収まるか確かめられないため、作成しません。");
    }
    throw IoError(outsideMessage);
}

}  // namespace

// Resolves the new link from its parent folder, with `planned` standing for the link that does not
// exist yet. It then re-resolves each earlier link whose last resolution visited the new link's
// name, looked up through PathKey. Any verdict other than Inside throws; otherwise the fresh
// resolutions go back for RememberLink.
TargetDirectory::LinkChecks TargetDirectory::CheckLinksStayInside(const PlannedLink &planned, const std::string &shown) {
    const std::vector<std::string> &components = planned.components;
    LinkResolution own = ResolveWithinBudget(Parent(components), planned.target, planned);
    if (own.verdict != LinkVerdict::Inside) {
        RefuseLink(own.verdict, shown, planned.target,
                   "シンボリックリンク「" + shown + "」の指す「" + planned.target + "」は展開先の外にあるため、作成しません。");
    }
    // A new link can change where an earlier one leads ("x -> e/.." is fine
    // until "e -> ." appears); only those that looked this name up can change.
    LinkChecks checks{std::move(own), {}};
    if (const auto visiting = linksVisiting_.find(PathKey(components)); visiting != linksVisiting_.end()) {
        std::vector<std::size_t> candidates(visiting->second.begin(), visiting->second.end());
        std::sort(candidates.begin(), candidates.end());  // earliest first, whatever the hash order
        for (const std::size_t index : candidates) {
            const std::vector<std::string> &earlier = links_[index];
            // A link being replaced at its own name is covered by the resolution of the new text
            // above.
            if (earlier == components) continue;
            const UniqueFd earlierFolder = OpenFolder({root_.Get(), path_}, earlier, earlier.size() - 1, false);
            // A folder that is gone, or a name that is no longer a link, no longer leads anywhere
            // and is skipped.
            if (!earlierFolder.Valid()) continue;
            char buffer[4096];
            // readlinkat adds no NUL, so the text is passed on with its length.
            const ssize_t length = ::readlinkat(earlierFolder.Get(), earlier.back().c_str(), buffer, sizeof buffer);
            if (length < 0) continue;  // no longer a link
            LinkResolution again = ResolveWithinBudget(Parent(earlier), std::string_view(buffer, length), planned);
            if (again.verdict != LinkVerdict::Inside) {
                RefuseLink(again.verdict, shown, planned.target,
                           "シンボリックリンク「" + shown + "」を作ると、先に作った「" + DisplayPath(earlier) +
                               "」が展開先の外を指すことになるため、作成しません。");
            }
            // Kept so that RememberLink records the names this new resolution visited.
            checks.earlier.emplace_back(index, std::move(again));
        }
    }
    return checks;
}

// A folder is refused even when replacing, and without replaceExisting any existing entry is
// refused. The rename in PutInPlace still decides at the moment of creation.
void TargetDirectory::RequireFreeLinkName(int folder, const std::string &name, const std::string &shown,
                                          bool replaceExisting) const {
    const EntryKind existing = EntryAt(folder, name, shown);
    if (existing == EntryKind::Directory) {
        throw IoError("「" + shown + "」はフォルダーなので、シンボリックリンクで置き換えません。");
    }
    if (existing != EntryKind::Nothing && !replaceExisting) {
        throw IoError("「" + shown + "」は既に存在するため、置き換えません。");
    }
}

// CreateUnderTemporaryName chooses the name, and the callback reports whether symlinkat made the
// link there. The time is set on the link itself, and the temporary link is removed again if that
// fails.
std::string TargetDirectory::CreateLinkUnderTemporaryName(int folder, const std::string &targetText,
                                                          std::optional<FileTime> mtime, const std::string &shown) {
    const std::optional<std::string> made = CreateUnderTemporaryName(
        [&](const std::string &name) { return ::symlinkat(targetText.c_str(), folder, name.c_str()) == 0; });
    if (!made) throw SystemFailure(shown, "を作成できません", errno);
    if (mtime) {
        struct timespec times[2];
        mtime->Fill(times);
        if (::utimensat(folder, made->c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            ::unlinkat(folder, made->c_str(), 0);
            throw SystemFailure(shown, "の日時を設定できません", error);
        }
    }
    return *made;
}

// Renamed, so the name is replaced in one step.
void TargetDirectory::PutInPlace(int folder, const std::string &temporary, const std::string &name,
                                 bool replaceExisting, const std::string &shown) {
    const int renamed = RenameInFolder(folder, temporary.c_str(), name.c_str(), replaceExisting);
    if (renamed == 0) return;
    // Saved before unlinkat, which may overwrite errno. The temporary link is removed on every
    // failure, so nothing is left beside the name.
    const int error = errno;
    ::unlinkat(folder, temporary.c_str(), 0);
    if (error == EEXIST) throw IoError("「" + shown + "」は既に存在するため、置き換えません。");
    if (error == EISDIR) throw IoError("「" + shown + "」はフォルダーなので、シンボリックリンクで置き換えません。");
    throw SystemFailure(shown, "を作成できません", error);
}

// Which names each link's resolution looked up, so that a later link at one
// of them rechecks it.
void TargetDirectory::RememberLink(const std::vector<std::string> &components, LinkChecks checks) {
    // A path made twice keeps its first index, so the indexes in linksVisiting_ stay valid; a new
    // path gets the next index in links_.
    const auto [entry, added] = linkIndex_.emplace(JoinComponents(components), links_.size());
    if (added) links_.push_back(components);
    // The link's own resolution joins the re-resolved earlier ones. Every name any of them visited
    // then points back to its link, so a later link at that name triggers a recheck.
    checks.earlier.emplace_back(entry->second, std::move(checks.own));
    for (const auto &[index, resolution] : checks.earlier) {
        for (const std::uint64_t key : resolution.visited) linksVisiting_[key].insert(index);
    }
}

// Sets the held-back folder modes and times deepest first, so that a parent's new mode cannot
// block the walk to its children. The stable sort keeps map order among folders of equal depth.
// Errors do not stop the loop: the first one is rethrown after every folder has been tried and
// folders_ cleared.
void TargetDirectory::Finish() {
    std::vector<const FolderAttributes *> order;
    for (const auto &entry : folders_) order.push_back(&entry.second);
    std::stable_sort(order.begin(), order.end(), [](const FolderAttributes *a, const FolderAttributes *b) {
        return a->components.size() > b->components.size();
    });
    std::optional<IoError> first;
    for (const FolderAttributes *folder : order) {
        // Folders that existed before never got a mode or time in MakeDirectory, so they are
        // skipped here.
        if (!folder->mode && !folder->mtime) continue;
        try {
            const UniqueFd fd = OpenFolder({root_.Get(), path_}, folder->components, folder->components.size(), false);
            if (!fd.Valid()) continue;  // removed since: nothing to set
            const std::string shown = DisplayPath(folder->components);
            if (folder->mode && ::fchmod(fd.Get(), *folder->mode) != 0) {
                throw SystemFailure(shown, "の属性を設定できません", errno);
            }
            if (folder->mtime) {
                struct timespec times[2];
                folder->mtime->Fill(times);
                if (::futimens(fd.Get(), times) != 0) throw SystemFailure(shown, "の日時を設定できません", errno);
            }
        } catch (const IoError &error) {
            if (!first) first = error;
        }
    }
    folders_.clear();
    if (first) throw *first;
}

}  // namespace unlha32
