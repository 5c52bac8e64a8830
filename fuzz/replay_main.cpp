// Every target's finding and seed, replayed as an ordinary test in every
// build: the fuzzer's own entry point is called on each file of
// fuzz/findings/TARGET/ (inputs that once crashed it) and on the seeds that
// make_seeds writes for it, so a fixed crash stays fixed. A target checks
// its own properties and aborts when one fails, which fails this test.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "unlha32/test_support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path &folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void Replay(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(file.string());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

TEST(TAVNIX_FUZZ_SUITE, EveryFindingRunsCleanly) {
    const std::vector<fs::path> findings = FilesIn(TAVNIX_FUZZ_FINDINGS);
    for (const fs::path &file : findings) Replay(file);
    if (findings.empty()) std::printf("no findings kept for %s\n", TAVNIX_FUZZ_TARGET);
}

TEST(TAVNIX_FUZZ_SUITE, EverySeedRunsCleanly) {
    unlha32::test::TempDir dir;
    const std::string command = std::string(TAVNIX_MAKE_SEEDS) + " " + dir.Path() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<fs::path> seeds = FilesIn(dir / TAVNIX_FUZZ_SEEDS);
    ASSERT_FALSE(seeds.empty()) << "make_seeds wrote nothing for " << TAVNIX_FUZZ_TARGET;
    for (const fs::path &file : seeds) Replay(file);
}

}  // namespace
