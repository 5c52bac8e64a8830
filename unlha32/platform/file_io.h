// Plain file operations that several layers need: whole writes, and the
// real file behind a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace unlha32 {

// Writes all of `data`, going on after short writes and interruptions.
// Throws IoError naming `shown` when the system refuses.
void WriteAll(int fd, const void *data, std::size_t size, const std::string &shown);

// The canonical absolute path of `path` (realpath). Throws IoError naming
// `shown`, with `failedTo` for the words ("の場所を確かめられません").
std::string RealPath(const std::string &path, const std::string &shown, const char *failedTo);

// The bytes that an ordinary user may still write on the file system that
// holds the open folder `fd` (f_bavail), or nothing where the system cannot
// say. A figure to plan with: other programs write too, and some file
// systems (compressed, network) tell it only roughly.
std::optional<std::uint64_t> FreeBytes(int fd);

// `path` itself, or for a symbolic link the file it leads to, so that a
// file replaced by rename is replaced where it really is and the link stays.
std::string FollowedLink(const std::string &path, const std::string &shown);

}  // namespace unlha32
