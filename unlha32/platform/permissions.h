// The permission bits that extracted files and folders get.
#pragma once

#include <sys/types.h>

namespace unlha32 {

// The read, write and execute bits of an archived mode: a setuid, setgid
// or sticky bit is never restored.
constexpr mode_t ArchivedPermissions(mode_t archived) { return archived & 0777; }

// The process's umask, read without changing it where the system allows.
mode_t CurrentUmask();

}  // namespace unlha32
