// The words of "E" read as what they name: the archive, the target folder
// and the members to extract. Pure text handling, no file access.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "unlha32/base/error.h"

namespace unlha32 {

// The arguments of "E": the archive, the optional target directory (the
// second word, when it ends in '/'), then member names or patterns.
struct ExtractArguments {
    std::string archive;
    std::optional<std::string> directory;
    std::vector<std::string> members;
};

// Throws CommandLineError when the archive is missing.
ExtractArguments ParseExtractArguments(const std::vector<std::string> &args);

// The directory that holds `archivePath`, with a trailing '/': "dir/" for
// "dir/a.lzh", "./" for "a.lzh", "/" for "/a.lzh".
std::string ArchiveDirectory(const std::string &archivePath);

}  // namespace unlha32
