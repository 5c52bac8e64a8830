// Files and links while they are being made: hidden names of their own,
// drawn again until one is free. Every temporary entry the library makes
// goes through CreateUnderTemporaryName.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include "unlha32/platform/unique_fd.h"

namespace unlha32 {

// ".unlha-", this process's id, "-", where it runs (RunPlace), "-" and eight
// random letters or digits: hidden, unlike any name a member is likely to
// have, and telling which run made it (RemoveLeftovers).
std::string MakeTemporaryName();

// Where this process runs, as eight hex digits: this boot of this machine and
// this PID namespace, the only place where its process id means this run. A
// folder on a network file system, or one a container shares with its host,
// holds names from other places, whose ids say nothing here. "00000000" when
// it cannot be told (no /proc).
const std::string &RunPlace();

// Draws names until `create(name)` makes the entry (true) or fails for
// another reason than the name being taken or an interrupted call (false,
// with errno set). Returns the name it made, or nothing with errno set.
std::optional<std::string> CreateUnderTemporaryName(const std::function<bool(const std::string &name)> &create);

// A new file, opened for writing with `flags` added, in the folder that
// `folderFd` holds, or, with AT_FDCWD, at `prefix` + name.
struct TemporaryFile {
    UniqueFd fd;
    std::string name;  // `prefix` + the drawn name
};
std::optional<TemporaryFile> CreateTemporaryFile(int folderFd, const std::string &prefix, int flags, mode_t mode);

// A new file being written in the folder `folderFd`, for flags `flags`
// (O_WRONLY or O_RDWR): without a name (O_TMPFILE) where the file system
// allows, so that it vanishes by itself when the process dies before
// LinkUnnamed gives it one, and a killed run leaves nothing; where it does
// not (nor /proc, through which it would be named), under a temporary name,
// after the leftovers of dead runs there are removed (RemoveLeftovers). The
// name is empty for an unnamed file. Nothing, with errno set, on failure.
std::optional<TemporaryFile> CreateWorkFile(int folderFd, int flags, mode_t mode);

// Gives the unnamed file `fd` the name `name` in `folderFd`; fails with
// EEXIST, atomically, when the name is taken. 0, or -1 with errno set.
int LinkUnnamed(int fd, int folderFd, const std::string &name);

// Removes from the folder the temporary files of runs that are no longer
// alive, once per folder and process: only regular files of this user, named
// by MakeTemporaryName in this place (RunPlace) by a process that is gone.
// Never a live run's, never one made elsewhere, never a folder, link, pipe or
// another user's file. For file systems where OpenUnnamedFile cannot be used.
void RemoveLeftovers(int folderFd);

}  // namespace unlha32
