// Finding the shared corpus of real archives, and reading the header lists
// that sit beside them.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/test_support/corpus.h"

namespace unlha32::test {

using test::CorpusDir;

// Every archive in the corpus (files that are not header lists or notes), sorted.
std::vector<std::filesystem::path> CorpusArchives(const std::filesystem::path &dir);

// One block of a NAME-hdr.txt file: key -> value. A value may span lines
// (a name with a newline in it).
using HeaderBlock = std::map<std::string, std::string>;
std::vector<HeaderBlock> ReadHeaderList(const std::filesystem::path &file);

}  // namespace unlha32::test
