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

// ".unlha-" and eight random letters or digits: hidden, and unlike any name a
// member is likely to have.
std::string MakeTemporaryName();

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

}  // namespace unlha32
