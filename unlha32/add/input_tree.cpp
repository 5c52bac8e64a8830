#include "unlha32/add/input_tree.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unordered_map>

#include "unlha32/format/name_charset.h"
#include "unlha32/platform/file_io.h"
#include "unlha32/platform/io_failure.h"

namespace unlha32 {

namespace {

class Walker {
public:
    Walker(const std::optional<FileIdentity> &archive, LocaleText &locale, InputList &list)
        : archive_(archive), locale_(locale), list_(list) {}

    void AddArgument(const std::string &argument) {
        if (argument.empty()) {
            list_.failures.push_back("空のパスが指定されました。");
            return;
        }
        std::string path = argument;
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) {
            Fail(path, "がありません", errno);
            return;
        }
        std::optional<std::string> base = BaseName(path);
        if (!base) return;
        if (base->empty()) {
            // The root folder: its contents go at the top of the archive.
            if (S_ISDIR(st.st_mode)) AddChildren(path, "");
            return;
        }
        std::optional<std::string> name = FileNameText(*base, locale_);
        if (!name) {
            list_.failures.push_back(Display(path) + " : 名前を文字に変換できないため、書庫に入れられません。");
            return;
        }
        Add(path, *name, st, true);
    }

private:
    // The last component of `path`; for "." and "..", that of the folder they
    // stand for. Empty for the root folder.
    std::optional<std::string> BaseName(const std::string &path) {
        const std::size_t slash = path.rfind('/');
        std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        if (path == "/") return std::string();
        if (base != "." && base != "..") return base;
        std::string resolved;
        try {
            resolved = RealPath(path, Display(path), "の場所を確かめられません");
        } catch (const IoError &e) {
            list_.failures.push_back(e.what());
            return std::nullopt;
        }
        return resolved == "/" ? std::string() : resolved.substr(resolved.rfind('/') + 1);
    }

    void Add(const std::string &path, const std::string &name, const struct stat &st, bool named) {
        if (archive_ && S_ISREG(st.st_mode) && st.st_dev == archive_->device && st.st_ino == archive_->inode) {
            list_.notes.push_back("注意: " + Display(path) + " は作成中の書庫そのものなので、入れません。");
            return;
        }
        InputEntry entry;
        entry.path = path;
        entry.name = name;
        entry.st = st;
        if (S_ISREG(st.st_mode)) {
            if (access(path.c_str(), R_OK) != 0) {
                Fail(path, "を読み込めません", errno);
                return;
            }
            entry.kind = InputKind::File;
            Push(std::move(entry));
        } else if (S_ISLNK(st.st_mode)) {
            std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
            const ssize_t n = readlink(path.c_str(), target.data(), target.size());
            if (n < 0) {
                Fail(path, "のリンク先を読めません", errno);
                return;
            }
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
            Push(std::move(entry));
            AddChildren(path, name + "/");
        } else if (named) {
            list_.failures.push_back(Display(path) + " : 通常のファイルでもフォルダでもないため、書庫に入れられません。");
        } else {
            list_.notes.push_back("注意: " + Display(path) + " は通常のファイルでもフォルダでもないため、入れません。");
        }
    }

    void AddChildren(const std::string &folder, const std::string &prefix) {
        struct CloseDir {
            void operator()(DIR *d) const { closedir(d); }
        };
        std::unique_ptr<DIR, CloseDir> dir(opendir(folder.c_str()));
        if (!dir) {
            Fail(folder, "の中を読めません", errno);
            return;
        }
        std::vector<std::string> names;
        errno = 0;
        while (const dirent *e = readdir(dir.get())) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        if (errno != 0) {
            Fail(folder, "の中を読めません", errno);
            return;
        }
        dir.reset();
        std::sort(names.begin(), names.end());
        const std::string base = folder == "/" ? "" : folder;
        for (const std::string &n : names) {
            const std::string path = base + "/" + n;
            struct stat st {};
            if (lstat(path.c_str(), &st) != 0) {
                Fail(path, "を調べられません", errno);
                continue;
            }
            std::optional<std::string> text = FileNameText(n, locale_);
            if (!text) {
                list_.failures.push_back(Display(path) + " : 名前を文字に変換できないため、書庫に入れられません。");
                continue;
            }
            Add(path, prefix + *text, st, false);
        }
    }

    // A later path with the same member name replaces the earlier entry, as
    // adding the two one after the other would.
    void Push(InputEntry entry) {
        auto [it, inserted] = index_.try_emplace(entry.name, list_.entries.size());
        if (!inserted) {
            InputEntry &old = list_.entries[it->second];
            list_.notes.push_back("注意: " + Display(old.path) + " と " + Display(entry.path) +
                                  " は書庫の中で同じ名前になるため、後のものを入れます。");
            old = std::move(entry);
            return;
        }
        list_.entries.push_back(std::move(entry));
    }

    void Fail(const std::string &path, std::string_view what, int error) {
        list_.failures.push_back(SystemFailure(Display(path), what, error).what());
    }

    std::string Display(const std::string &path) { return DisplayPath(path, locale_); }

    const std::optional<FileIdentity> &archive_;
    LocaleText &locale_;
    InputList &list_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace

std::optional<std::string> FileNameText(const std::string &bytes, LocaleText &locale) {
    if (locale.IsValid(bytes)) return locale.ToUtf8(bytes);
    if (IsValidUtf8(bytes)) return bytes;
    return std::nullopt;
}

std::string DisplayPath(const std::string &bytes, LocaleText &locale) {
    if (std::optional<std::string> text = FileNameText(bytes, locale)) return *text;
    return locale.ToUtf8(bytes);
}

InputList CollectInputs(const std::vector<std::string> &paths, const std::optional<FileIdentity> &archive,
                        LocaleText &locale) {
    InputList list;
    Walker walker(archive, locale, list);
    for (const std::string &path : paths) walker.AddArgument(path);
    return list;
}

}  // namespace unlha32
