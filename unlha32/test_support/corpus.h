// The shared corpus of real archives that other tools wrote: found through
// $TAVNIX_CORPUS (./run test points it at ../shared/corpus). A user's clone
// has none, so every test that needs it skips with one message.
#pragma once

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

namespace unlha32::test {

// $TAVNIX_CORPUS, when it names a folder.
std::optional<std::filesystem::path> CorpusDir();

}  // namespace unlha32::test

// Declares `var` as the corpus folder, or skips the test without one.
#define UNLHA32_CORPUS_OR_SKIP(var)                                                     \
    const std::optional<std::filesystem::path> var##Found = ::unlha32::test::CorpusDir(); \
    if (!var##Found) GTEST_SKIP() << "no corpus (TAVNIX_CORPUS unset or not a folder): skipped"; \
    const std::filesystem::path var = *var##Found
