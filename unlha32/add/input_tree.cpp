/*
 * Gathers the entries to pack by walking from folders held open instead of by path strings. Each
 * argument's parent folder is opened once and cached by its path. Everything below it is reached
 * with *at calls relative to an open folder descriptor, and no link is followed. One Walker serves
 * every argument, so member names are checked for clashes across the whole command line. Each
 * entry records its root and the names leading to it, and OpenInputFile later retraces these,
 * checking device and inode, to open the same regular file again.
 */
#include "unlha32/add/input_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unordered_map>

#include "unlha32/base/printable_text.h"
#include "unlha32/format/name_charset.h"
#include "unlha32/platform/file_io.h"
#include "unlha32/platform/folder_walk.h"
#include "unlha32/platform/io_failure.h"

namespace unlha32 {

namespace {

// A folder the walk holds open while it reads what is inside.
struct HeldFolder {
    // Borrowed, not owned: the root's UniqueFd or the caller's open folder keeps it valid.
    int fd;
    // A reference, so the vector it names must outlive the HeldFolder; callers pass a static empty
    // vector or a local copy.
    const std::vector<std::string> &components;  // from the root
};

class Walker {
public:
    Walker(const std::optional<FileIdentity> &archive, LocaleText &locale, InputList &list)
        : archive_(archive), locale_(locale), list_(list) {}

    // Every problem found here is recorded in the list instead of thrown, so the remaining
    // arguments are still walked.
    void AddArgument(const std::string &argument) {
        if (argument.empty()) {
            list_.failures.push_back("空のパスが指定されました。");
            return;
        }
        std::string path = argument;
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        std::optional<std::string> resolved = WithoutDots(path);
        // WithoutDots has already recorded why it failed.
        if (!resolved) return;
        path = *resolved;
        if (path == "/") {
            // The root folder: its contents go at the top of the archive.
            const std::shared_ptr<const InputRoot> root = RootFor("/");
            if (!root) return;
            AddChildren(root, TopOf(*root), "/", "");
            return;
        }
        // Splits the path into the folder to open and the name inside it, and the member name is
        // that base alone. For example, "docs/a/" becomes parent "docs", base "a" and member "a";
        // "b" becomes parent "." and base "b".
        const std::size_t slash = path.rfind('/');
        const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        // A slash at position 0, as in "/etc", means the parent is "/" itself.
        const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        const std::shared_ptr<const InputRoot> root = RootFor(parent);
        if (!root) return;
        AddNamed(root, TopOf(*root), base, path, "", true);
    }

private:
    // A path ending in "." or "..": the folder it stands for, by its real
    // path, so that it has a name of its own.
    std::optional<std::string> WithoutDots(const std::string &path) {
        const std::size_t slash = path.rfind('/');
        const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        // Only the last component is checked: "a/../b" is kept as written, while "a/.." becomes
        // its real path.
        if (base != "." && base != "..") return path;
        try {
            return RealPath(path, Display(path), "の場所を確かめられません");
        } catch (const IoError &e) {
            list_.failures.push_back(e.what());
            return std::nullopt;
        }
    }

    // A root folder as the walk holds it: no names between it and the root.
    static HeldFolder TopOf(const InputRoot &root) {
        // Static because HeldFolder keeps only a reference to its components.
        static const std::vector<std::string> kNoComponents;
        return HeldFolder{root.fd.Get(), kNoComponents};
    }

    // The folder `path` opened once, shared by every argument inside it (the
    // user named the path: links on the way to it are followed).
    std::shared_ptr<const InputRoot> RootFor(const std::string &path) {
        // Keyed by the parent path as written, so "x/a" and "x/b" share one open folder, while
        // "./x/a" opens "./x" separately.
        auto found = roots_.find(path);
        if (found != roots_.end()) return found->second;
        auto root = std::make_shared<InputRoot>();
        root->fd = UniqueFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        root->path = path;
        // A failed open is not cached, so a later argument under the same parent tries again and
        // reports again.
        if (!root->fd.Valid()) {
            Fail(path, "を開けません", errno);
            return nullptr;
        }
        roots_.emplace(path, root);
        return root;
    }

    void Add(const std::shared_ptr<const InputRoot> &root, const HeldFolder &folder, const std::string &base,
             const std::string &path, const std::string &name, const struct stat &st, bool named) {
        // Compared by device and inode, so the archive is recognised under any name or hard link.
        if (archive_ && S_ISREG(st.st_mode) && st.st_dev == archive_->device && st.st_ino == archive_->inode) {
            list_.notes.push_back("注意: " + Display(path) + " は作成中の書庫そのものなので、入れません。");
            return;
        }
        InputEntry entry;
        entry.path = path;
        entry.name = name;
        entry.st = st;
        entry.root = root;
        entry.components = folder.components;
        entry.components.push_back(base);
        if (S_ISREG(st.st_mode)) {
            // Readability is tested now, relative to the held folder, so an unreadable file is
            // reported with the other failures before packing.
            if (::faccessat(folder.fd, base.c_str(), R_OK, 0) != 0) {
                Fail(path, "を読み込めません", errno);
                return;
            }
            entry.kind = InputKind::File;
            Push(std::move(entry));
        } else if (S_ISLNK(st.st_mode)) {
            // A link's st_size is its target's length; the extra byte gives the buffer room, and
            // PATH_MAX is used when the size reads as 0.
            std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
            const ssize_t n = ::readlinkat(folder.fd, base.c_str(), target.data(), target.size());
            if (n < 0) {
                Fail(path, "のリンク先を読めません", errno);
                return;
            }
            // readlinkat writes no terminating zero; n is the length of the target.
            target.resize(static_cast<std::size_t>(n));
            std::optional<std::string> text = FileNameText(target, locale_);
            if (!text) {
                list_.failures.push_back(Display(path) +
                                         " : リンク先の名前を文字に変換できないため、書庫に入れられません。");
                return;
            }
            entry.kind = InputKind::Symlink;
            entry.linkTarget = *text;
            Push(std::move(entry));
        } else if (S_ISDIR(st.st_mode)) {
            entry.kind = InputKind::Directory;
            // Copied before entry is moved into the list, because the children's HeldFolder refers
            // to this vector while they are walked.
            const std::vector<std::string> components = entry.components;
            // Pushed before its contents are read, so a folder comes before what it holds and
            // stays listed even when it cannot be opened.
            Push(std::move(entry));
            // O_NOFOLLOW keeps a link put where the folder was from being entered. inner stays
            // open until all its children are added, so one descriptor is held for each level of
            // nesting.
            UniqueFd inner(::openat(folder.fd, base.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat now {};
            if (!inner.Valid() || ::fstat(inner.Get(), &now) != 0) {
                Fail(path, "の中を読めません", errno);
                return;
            }
            // The lstat result and the opened folder must be the same object; a mismatch means the
            // folder was replaced between the two calls.
            if (now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
                list_.failures.push_back(Display(path) + " : 調べている間に別のものに置き換えられたため、書庫に入れられません。");
                return;
            }
            // Children take this entry's member name plus '/' as prefix, so folder "a" with child
            // "b" gives "a/b".
            AddChildren(root, HeldFolder{inner.Get(), components}, path, name + "/");
        } else if (named) {
            list_.failures.push_back(Display(path) + " : 通常のファイルでもフォルダでもないため、書庫に入れられません。");
        } else {
            list_.notes.push_back("注意: " + Display(path) + " は通常のファイルでもフォルダでもないため、入れません。");
        }
    }

    void AddChildren(const std::shared_ptr<const InputRoot> &root, const HeldFolder &folder, const std::string &path,
                     const std::string &prefix) {
        std::optional<std::vector<std::string>> names = NamesIn(folder.fd);
        if (!names) {
            Fail(path, "の中を読めません", errno);
            return;
        }
        // For the root, base is empty, so children show as "/name" rather than "//name".
        const std::string base = path == "/" ? "" : path;
        for (const std::string &n : *names) AddNamed(root, folder, n, base + "/" + n, prefix, false);
    }

    // Looks at `base` in the open `folder`, the link itself when it is one,
    // and adds it as `prefix` and its name as text. `named`: on the command
    // line, rather than found inside a folder.
    void AddNamed(const std::shared_ptr<const InputRoot> &root, const HeldFolder &folder, const std::string &base,
                  const std::string &path, const std::string &prefix, bool named) {
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW: a link is recorded as a link, never as what it points to.
        if (::fstatat(folder.fd, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            Fail(path, named ? "がありません" : "を調べられません", errno);
            return;
        }
        // Only the last name is converted here; the prefix is already text from the levels above.
        std::optional<std::string> text = FileNameText(base, locale_);
        if (!text) {
            list_.failures.push_back(Display(path) + " : 名前を文字に変換できないため、書庫に入れられません。");
            return;
        }
        Add(root, folder, base, path, prefix + *text, st, named);
    }

    // The names in the open folder `fd`, sorted; nothing, with errno set,
    // when it cannot be read.
    static std::optional<std::vector<std::string>> NamesIn(int fd) {
        struct CloseDir {
            void operator()(DIR *d) const { closedir(d); }
        };
        // fdopendir takes over the descriptor it is given and closedir closes it, so a second
        // descriptor on the same folder is opened to keep folder.fd open for the caller.
        const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (own < 0) return std::nullopt;
        std::unique_ptr<DIR, CloseDir> dir(::fdopendir(own));
        if (!dir) {
            const int error = errno;
            ::close(own);
            errno = error;
            return std::nullopt;
        }
        std::vector<std::string> names;
        // readdir returns null both at the end and on an error; only errno tells the two apart.
        errno = 0;
        while (const dirent *e = readdir(dir.get())) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        if (errno != 0) return std::nullopt;
        // Sorted by bytes, so contents come in the same order whatever order the file system
        // returns.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Two paths that would be stored under one name: the archive could hold
    // only one of them, so neither is silently dropped; the pack fails and
    // says which (the same file named twice is simply taken once).
    void Push(InputEntry entry) {
        // Maps a member name to its index in entries across all arguments: "x/a" and "y/a" named
        // together both become "a" and clash.
        auto [it, inserted] = index_.try_emplace(entry.name, list_.entries.size());
        if (inserted) {
            list_.entries.push_back(std::move(entry));
            return;
        }
        const InputEntry &old = list_.entries[it->second];
        // Same device and inode means the same file was reached twice, so it is kept once.
        if (old.st.st_dev == entry.st.st_dev && old.st.st_ino == entry.st.st_ino) return;
        list_.failures.push_back(Display(old.path) + " と " + Display(entry.path) + " : 書庫の中で同じ名前 " +
                                 PrintableText(entry.name) +
                                 " になるため、両方は入れられません (二つを含むフォルダーを指定してください)。");
    }

    void Fail(const std::string &path, std::string_view what, int error) {
        list_.failures.push_back(SystemFailure(Display(path), what, error).what());
    }

    std::string Display(const std::string &path) { return DisplayPath(path, locale_); }

    const std::optional<FileIdentity> &archive_;
    LocaleText &locale_;
    InputList &list_;
    std::unordered_map<std::string, std::size_t> index_;
    std::unordered_map<std::string, std::shared_ptr<const InputRoot>> roots_;
};

}  // namespace

// components always ends with the entry's own name, so depth counts only the names before it:
// {"a","b","f"} gives 2.
UniqueFd OpenInputFile(const InputEntry &entry, const std::string &shown) {
    const std::string replaced = "「" + shown + "」は一覧を作った後で別のものに置き換えられたため、書庫に入れません。";
    const std::size_t depth = entry.components.size() - 1;
    UniqueFd folder;
    try {
        folder = OpenFolder(WalkRoot{entry.root->fd.Get(), entry.root->path}, entry.components, depth, false);
    } catch (const IoError &) {
        throw IoError(replaced);  // a link or a file where a folder was
    }
    // An invalid folder returned without an exception is reported as missing (ENOENT).
    if (!folder.Valid()) throw SystemFailure(shown, "を開けません", ENOENT);
    // O_NONBLOCK: a pipe put in the file's place must not keep us waiting.
    UniqueFd file(::openat(folder.Get(), entry.components.back().c_str(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.Valid()) {
        // ELOOP from O_NOFOLLOW means the last name is now a link.
        if (errno == ELOOP) throw IoError(replaced);
        throw SystemFailure(shown, "を開けません", errno);
    }
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) throw SystemFailure(shown, "を開けません", errno);
    // Anything other than the same regular file the walk saw is refused as replaced.
    if (!S_ISREG(st.st_mode) || st.st_dev != entry.st.st_dev || st.st_ino != entry.st.st_ino) throw IoError(replaced);
    const int flags = ::fcntl(file.Get(), F_GETFL);
    // Blocking reads are restored once the file is known to be regular, so later reads wait for
    // data as usual.
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) throw SystemFailure(shown, "を開けません", errno);
    return file;
}

std::optional<std::string> FileNameText(const std::string &bytes, LocaleText &locale) {
    // The locale's reading is tried first, so bytes valid in both are read in the locale's sense.
    if (locale.IsValid(bytes)) return locale.ToUtf8(bytes);
    if (IsValidUtf8(bytes)) return bytes;
    return std::nullopt;
}

std::string DisplayPath(const std::string &bytes, LocaleText &locale) {
    if (std::optional<std::string> text = FileNameText(bytes, locale)) return *text;
    // Bytes valid in neither form still go through the locale's conversion so that a message can
    // show them.
    return locale.ToUtf8(bytes);
}

InputList CollectInputs(const std::vector<std::string> &paths, const std::optional<FileIdentity> &archive,
                        LocaleText &locale) {
    InputList list;
    // One Walker handles every path, so open roots and member names are shared across arguments.
    Walker walker(archive, locale, list);
    for (const std::string &path : paths) walker.AddArgument(path);
    return list;
}

}  // namespace unlha32
