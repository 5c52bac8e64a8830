// The permission bits that extracted files and folders get.
#pragma once

#include <sys/types.h>

namespace unlha32 {

// The mode an extracted file or folder gets from its archived one: the
// read, write and execute bits less the process's umask, as tar gives an
// ordinary user; a setuid, setgid or sticky bit is never restored.
constexpr mode_t ArchivedPermissions(mode_t archived, mode_t umask) { return archived & 0777 & ~umask; }

// The process's umask, read without changing it where the system allows.
mode_t CurrentUmask();

}  // namespace unlha32
