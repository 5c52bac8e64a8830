// The shared corpus of real archives that other tools wrote: found through
// $TAVNIX_CORPUS (./run test points it at ../shared/corpus). A user's clone
// has none, so every test that needs it skips with one message. Beside each
// archive, NAME-hdr.txt lists its headers.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace unlha32::test {

// $TAVNIX_CORPUS, when it names a folder.
std::optional<std::filesystem::path> CorpusDir();

// Every archive in the corpus (files that are not header lists or notes), sorted.
std::vector<std::filesystem::path> CorpusArchives(const std::filesystem::path &dir);

// One block of a NAME-hdr.txt file: key -> value. A value may span lines
// (a name with a newline in it).
using HeaderBlock = std::map<std::string, std::string>;
std::vector<HeaderBlock> ReadHeaderList(const std::filesystem::path &file);

}  // namespace unlha32::test

// Declares `var` as the corpus folder, or skips the test without one.
#define UNLHA32_CORPUS_OR_SKIP(var)                                                     \
    const std::optional<std::filesystem::path> var##Found = ::unlha32::test::CorpusDir(); \
    if (!var##Found) GTEST_SKIP() << "no corpus (TAVNIX_CORPUS unset or not a folder): skipped"; \
    const std::filesystem::path var = *var##Found
