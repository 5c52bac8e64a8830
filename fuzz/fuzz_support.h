// What the fuzz targets share: a private scratch folder per process and the
// input written there as an archive file, since the readers work on files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavnix_fuzz {

// A folder made once per process under $TMPDIR (or /tmp), removed at exit.
const std::string &ScratchDir();

// Writes the bytes to `path`, replacing what was there; aborts when it cannot,
// since a target that cannot write its input tests nothing.
void WriteWholeFile(const std::string &path, const std::uint8_t *data, std::size_t size);

// Removes everything under `path` (links not followed), keeping `path` itself.
void EmptyFolder(const std::string &path);

// Names directly inside `path`, sorted.
std::string ListFolder(const std::string &path);

}  // namespace tavnix_fuzz
