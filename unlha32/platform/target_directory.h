// The folder that extraction writes into, and the only way the library
// writes there. Whatever the archive's names or the symbolic links already in
// the folder say, nothing is created, opened or changed outside it:
//  - every path is walked one name at a time from the folder's descriptor
//    with openat(O_NOFOLLOW | O_DIRECTORY); a symbolic link or a non-folder
//    where a folder is needed is an error, never followed;
//  - files are written under a temporary name (".unlha-XXXXXX", O_EXCL) and
//    renamed onto their name only by PendingFile::Commit;
//  - a symbolic link is created only when its target, resolved from the
//    link's folder through the links that exist, stays inside; and only when
//    it does not make an earlier link of this extraction point outside.
// Names given here are components from SanitizeMemberPath (member_path.h).
// Every failure is an IoError whose Japanese message names the full path and
// gives the system's reason.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "unlha32/base/error.h"
#include "unlha32/platform/file_time.h"
#include "unlha32/platform/link_containment.h"
#include "unlha32/platform/pending_file.h"
#include "unlha32/platform/unique_fd.h"

namespace unlha32 {

enum class EntryKind { Nothing, File, Directory, Symlink, Other };

class TargetDirectory {
public:
    // Opens `path` (created with its parents when missing; "" means the
    // current folder). The path itself may pass through links: it is the
    // user's choice, not the archive's.
    explicit TargetDirectory(const std::string &path);
    ~TargetDirectory();
    TargetDirectory(const TargetDirectory &) = delete;
    TargetDirectory &operator=(const TargetDirectory &) = delete;

    const std::string &Path() const { return path_; }
    // The full path of `components` under the folder, for messages.
    std::string DisplayPath(const std::vector<std::string> &components) const;

    // What sits at `components` now, links not followed. Nothing when a
    // folder on the way is missing; IoError when one is a link or a file.
    EntryKind Existing(const std::vector<std::string> &components) const;
    // Whether the entry at `components` (not followed if a link) is the file
    // `identity` names: the same device and inode.
    bool IsFile(const std::vector<std::string> &components, const struct stat &identity) const;
    // The modification time (Unix seconds) of the entry at `components`, the
    // link itself when it is one; nothing when it cannot be read. Walked like
    // Existing, so no link on the way is followed.
    std::optional<std::int64_t> ModificationTime(const std::vector<std::string> &components) const;

    // Creates the folders on the way (umask modes) and a temporary file in
    // the last one, mode 0600. Nothing appears under the file's own name until
    // Commit, which also sets the file's mode and time; a PendingFile dropped
    // without Commit removes its temporary file and the folders that were
    // created for it, when still empty. The PendingFile must not outlive this
    // object.
    std::unique_ptr<PendingFile> BeginFile(const std::vector<std::string> &components);
    // As BeginFile, but the file itself is created by its first Open, Write
    // or Commit, which may happen on another thread.
    std::unique_ptr<PendingFile> PrepareFile(const std::vector<std::string> &components);

    // Creates the folder and those on the way; an existing folder is fine, a
    // file or link there or on the way is an error. `mode` (less the umask,
    // setuid/setgid/sticky dropped) and `mtime` are applied by Finish, and
    // only to a folder that this extraction made: one that was there before
    // keeps its mode, owner and times.
    void MakeDirectory(const std::vector<std::string> &components, std::optional<mode_t> mode,
                       std::optional<FileTime> mtime);

    // Creates a symbolic link at `components` holding `target` as given
    // (a '/'-separated relative path), with `mtime` as its own time when
    // given. Refused with IoError when the target is empty or absolute, when
    // it leads outside the folder (through ".." or through any link it
    // passes, existing or made by this extraction), when following it takes
    // more steps than any sane link needs, or when the link would make an
    // earlier link of this extraction lead outside. `replaceExisting` false:
    // an existing entry at the name is an error; true: a file or link there
    // is replaced atomically, a folder never. A dangling target is fine as
    // long as it stays inside.
    void MakeSymlink(const std::vector<std::string> &components, std::string_view target,
                     bool replaceExisting, std::optional<FileTime> mtime = std::nullopt);

    // Applies the modes and times given to MakeDirectory, deepest folders
    // first (writing into a folder changes its time, and a read-only mode
    // would stop the writes). Call once, after the last member (also after a
    // failed one: the destructor does not do it). Tries every folder, then
    // throws IoError for the first failure.
    void Finish();

    // The open target folder: what every write inside it starts from.
    int RootFd() const { return root_.Get(); }

private:
    // A pending file keeps its folders' books here: the pair shares what
    // follows, and nothing else reaches it.
    friend class PendingFile;

    mode_t DefaultFileMode() const { return defaultFileMode_; }
    mode_t Umask() const { return umask_; }
    // The files prepared and not yet dropped, by their folders: a folder
    // that still has one being written in it (or below) is not empty, even
    // while the file has no name. Add returns the key that Remove takes.
    std::string AddPendingFile(const std::vector<std::string> &folder);
    void RemovePendingFile(const std::string &key) noexcept;
    // Removes the folders made for a file that was dropped, deepest first,
    // as long as they are empty: one that something else was put in stays,
    // and one that other pending files are still being written in is
    // removed (when empty) once the last of them is dropped, by
    // RemoveFoldersNoLongerInUse. Never throws.
    void RemoveFoldersMadeFor(std::vector<std::vector<std::string>> deepestFirst) noexcept;
    void RemoveFoldersNoLongerInUse() noexcept;

    bool WasMadeAsDirectory(const std::vector<std::string> &components) const;
    bool HasPendingFilesIn(const std::vector<std::string> &folder) const;
    // Called before a folder is removed: the one kept open may be it.
    void ForgetRecentFolder();

    struct FolderAttributes {
        std::vector<std::string> components;
        std::optional<mode_t> mode;
        std::optional<FileTime> mtime;
    };

    // Notes the folders at `depths` of `components` as made by this extraction.
    void RememberCreated(const std::vector<std::string> &components, const std::vector<std::size_t> &depths);

    // The steps of MakeSymlink.
    struct LinkChecks {
        LinkResolution own;                                    // the new link's
        std::vector<std::pair<std::size_t, LinkResolution>> earlier;  // links it may turn, rechecked
    };
    static void RequireRelativeLinkText(const std::string &shown, const std::string &targetText);
    LinkResolution ResolveWithinBudget(const std::vector<std::string> &from, std::string_view text,
                                       const PlannedLink &planned);
    LinkChecks CheckLinksStayInside(const PlannedLink &planned, const std::string &shown);
    void RequireFreeLinkName(int folder, const std::string &name, const std::string &shown, bool replaceExisting) const;
    static std::string CreateLinkUnderTemporaryName(int folder, const std::string &targetText,
                                                    std::optional<FileTime> mtime, const std::string &shown);
    static void PutInPlace(int folder, const std::string &temporary, const std::string &name, bool replaceExisting,
                           const std::string &shown);
    void RememberLink(const std::vector<std::string> &components, LinkChecks checks);

    // The folder holding `components`' last one, walked from the root, or
    // the one kept from the last walk when it is the same.
    bool IsRecentParent(const std::vector<std::string> &components) const;
    UniqueFd OpenParent(const std::vector<std::string> &components, bool create,
                        std::vector<std::size_t> *created) const;

    std::string path_;
    UniqueFd root_;
    // The folder of the last file looked at or begun, kept open: archives
    // store a folder's files one after another, and each would otherwise walk
    // its whole path twice. Folders are never replaced during an extraction
    // (a file or link may not take a folder's name), only removed when a
    // failed file leaves the ones made for it empty, which forgets this.
    mutable std::vector<std::string> recentComponents_;
    mutable UniqueFd recentFolder_;
    mode_t umask_ = 022;
    mode_t defaultFileMode_ = 0644;
    // Folders this extraction made (joined paths): only these take the
    // archive's modes and times.
    std::unordered_set<std::string> madeHere_;
    std::multiset<std::string> pendingFolders_;  // joined folder of each pending file
    std::vector<std::vector<std::vector<std::string>>> foldersInUse_;  // to remove once empty, deepest first
    std::map<std::string, FolderAttributes> folders_;   // by joined path
    std::vector<std::vector<std::string>> links_;        // links made by this extraction
    std::map<std::string, std::size_t> linkIndex_;       // joined path -> index in links_
    // PathKey of a name -> the links whose resolution looked it up: the only
    // ones a new link at that name can turn.
    std::unordered_map<std::uint64_t, std::unordered_set<std::size_t>> linksVisiting_;
    std::size_t linkCheckSteps_;  // left for link checks in this extraction
};

}  // namespace unlha32
