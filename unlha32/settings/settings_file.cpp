#include "unlha32/settings/settings_file.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "unlha32/base/error.h"
#include "unlha32/platform/io_failure.h"
#include "unlha32/platform/file_io.h"
#include "unlha32/platform/temporary_files.h"
#include "unlha32/platform/unique_fd.h"
#include "unlha32/settings/settings_text.h"

namespace unlha32 {

namespace {

constexpr std::string_view kFolderName = "/tavnix";
constexpr std::string_view kFileName = "/unlha32.conf";

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string HomeFolder() {
    if (const char *home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

std::optional<std::string> ConfigFolder() {
    // XDG base directory rules: a relative XDG_CONFIG_HOME is ignored.
    if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        return WithoutTrailingSlashes(xdg);
    }
    std::string home = HomeFolder();
    if (home.empty()) return std::nullopt;
    return WithoutTrailingSlashes(home) + "/.config";
}

// Reads up to kMaxSettingsFileSize bytes of a plain file; nothing for
// anything else. A FIFO or device at the path is never waited on.
std::optional<std::string> ReadSmallFile(const std::string &path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.Valid()) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::string text(kMaxSettingsFileSize + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::read(fd.Get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    if (got > kMaxSettingsFileSize) {
        // Cut at the last whole line: the part of a line beyond the limit
        // could otherwise read as a different value.
        std::size_t lastNewline = text.rfind('\n', kMaxSettingsFileSize - 1);
        text.resize(lastNewline == std::string::npos ? 0 : lastNewline + 1);
    }
    return text;
}

// mkdir -p, new folders readable by the user alone, as the XDG base
// directory rules ask.
void MakeFolders(const std::string &folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) throw IoError("「" + folder + "」はフォルダーではないため、設定を保存できません。");
        return;
    }
    std::size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0) MakeFolders(folder.substr(0, slash));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw SystemFailure(folder, "を作成できません", errno);
    }
}

// The new settings file under a temporary name, removed unless it has been
// renamed.
class NewSettingsFile {
public:
    explicit NewSettingsFile(const std::string &folder) {
        std::optional<TemporaryFile> file = CreateTemporaryFile(AT_FDCWD, folder + "/", O_WRONLY, 0644);
        if (!file) throw SystemFailure(folder, "に設定ファイルを作成できません", errno);
        fd_ = std::move(file->fd);
        path_ = std::move(file->name);
    }
    ~NewSettingsFile() {
        if (!renamed_) ::unlink(path_.c_str());
    }
    NewSettingsFile(const NewSettingsFile &) = delete;
    NewSettingsFile &operator=(const NewSettingsFile &) = delete;

    int Fd() const { return fd_.Get(); }
    const std::string &Path() const { return path_; }

    void CloseAndRename(const std::string &target) {
        if (::fsync(fd_.Get()) != 0) throw SystemFailure(path_, "をディスクに書き込めません", errno);
        if (::close(fd_.Release()) != 0) throw SystemFailure(path_, "に書き込めません", errno);
        if (::rename(path_.c_str(), target.c_str()) != 0) throw SystemFailure(target, "を置き換えられません", errno);
        renamed_ = true;
    }

private:
    std::string path_;
    UniqueFd fd_;
    bool renamed_ = false;
};

// Makes a rename in `folder` durable. A failure here is not worth an error:
// the new file is in place already.
void SyncFolder(const std::string &folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) ::fsync(fd.Get());
}

}  // namespace

std::optional<std::string> SettingsFilePath() {
    std::optional<std::string> folder = ConfigFolder();
    if (!folder) return std::nullopt;
    return *folder + std::string(kFolderName) + std::string(kFileName);
}

LibrarySettings LoadLibrarySettings() {
    try {
        std::optional<std::string> path = SettingsFilePath();
        if (!path) return {};
        std::optional<std::string> text = ReadSmallFile(*path);
        if (!text) return {};
        return ParseLibrarySettings(*text);
    } catch (...) {
        // Even running out of memory here only costs the user's choices.
        return {};
    }
}

void SaveLibrarySettings(const LibrarySettings &settings) {
    std::optional<std::string> path = SettingsFilePath();
    if (!path) {
        throw Error("設定ファイルの場所が分かりません (HOME と XDG_CONFIG_HOME のどちらも設定されていません)。");
    }
    MakeFolders(path->substr(0, path->find_last_of('/')));
    const std::string target = FollowedLink(*path, *path);
    const std::string folder = target.substr(0, target.find_last_of('/'));
    NewSettingsFile temporary(folder.empty() ? "/" : folder);
    const std::string text = SerializeLibrarySettings(settings);
    WriteAll(temporary.Fd(), text.data(), text.size(), temporary.Path());
    temporary.CloseAndRename(target);
    SyncFolder(folder.empty() ? "/" : folder);
}

}  // namespace unlha32
