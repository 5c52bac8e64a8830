// Our streams, wrapped in a plain level-0 archive, must extract to the same
// bytes with the LHA readers found on the machine (run as black boxes).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "unlha32/test_support/encoding.h"
#include "unlha32/test_support/raw_headers.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32::test {
namespace {

namespace fs = std::filesystem;

// Tries each colon-separated PATH entry in turn. The loop runs while start <= size, so the last
// entry is tried too. find returns npos past the end, and std::min clamps it to the string's
// length.
bool OnPath(const std::string &program) {
    const char *path = std::getenv("PATH");
    if (!path) return false;
    std::string rest = path;
    for (std::size_t start = 0; start <= rest.size();) {
        const std::size_t end = std::min(rest.find(':', start), rest.size());
        const fs::path candidate = fs::path(rest.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

struct Reader {
    const char *program;
    // Shell command that extracts archive $A into directory $D.
    const char *command;
};

// Each command names the archive and the output directory only through the shell variables A and
// D, which the test sets in front of it.
const Reader kReaders[] = {
    {"lha", "cd \"$D\" && lha -xw=\"$D\" \"$A\""},
    {"bsdtar", "bsdtar -xf \"$A\" -C \"$D\""},
    {"7zz", "7zz x -y -o\"$D\" \"$A\""},
    {"jlha", "cd \"$D\" && jlha xqf \"$A\""},
};

struct Sample {
    std::string name;
    Bytes data;
};

// The window-dependent samples reach the window's edge. far.bin repeats at exactly one window
// distance, and window.bin and window1.bin end on either side of one window.
std::vector<Sample> Samples(unsigned windowSize) {
    std::vector<Sample> samples{
        {"empty.bin", {}},
        {"one.bin", {'x'}},
        {"mixed.bin", MixedBytes(700'000, 7)},
        {"zeros.bin", Bytes(300'000, 0)},
        {"random.bin", RandomBytes(100'000, 3)},
        {"far.bin", RepeatedAtDistance(windowSize, 2, 11)},
        {"window.bin", MixedBytes(windowSize, 5)},
        {"window1.bin", MixedBytes(windowSize + 1, 5)},
    };
    // Runs whose plain coding would end the stream on a byte boundary.
    for (std::size_t size : {1000, 3000, 4900, 5000}) {
        samples.push_back({"zeros" + std::to_string(size) + ".bin", Bytes(size, 0)});
    }
    return samples;
}

class InteropTest : public ::testing::TestWithParam<const char *> {};

TEST_P(InteropTest, ReadersExtractOurStreams) {
    const std::string method = GetParam();
    // These match the methods' window sizes: 13, 15 and 16 bits.
    const unsigned windowSize = method == "-lh5-" ? 8192 : method == "-lh6-" ? 32768 : 65536;
    const std::vector<Sample> samples = Samples(windowSize);

    TempDir dir;
    Bytes archive;
    for (const Sample &s : samples) {
        // Each sample becomes a level-0 member carrying the encoder's output. The zero byte pushed
        // after the loop ends the archive.
        const std::string member =
            Member({.name = s.name, .data = AsText(EncodeAll(method, s.data)), .method = method, .original = AsText(s.data), .level = 0});
        archive.insert(archive.end(), member.begin(), member.end());
    }
    archive.push_back(0);
    const fs::path archivePath = fs::path(dir / "ours.lzh");
    WriteFile(archivePath.string(), archive);

    int tried = 0;
    for (const Reader &reader : kReaders) {
        // A reader that is not installed is reported and skipped rather than failed.
        if (!OnPath(reader.program)) {
            std::printf("%s is not installed: not checked with it\n", reader.program);
            continue;
        }
        ++tried;
        SCOPED_TRACE(reader.program);
        const fs::path out = fs::path(dir / reader.program);
        fs::create_directory(out);
        // Output is discarded. A nonzero exit status fails the check, but the extracted files are
        // still compared.
        const std::string command = std::string("A='") + archivePath.string() + "' D='" +
                                    out.string() + "'; " + reader.command + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        for (const Sample &s : samples) {
            const fs::path file = out / s.name;
            // A missing file stops this test at once, since there is nothing to compare.
            ASSERT_TRUE(fs::exists(file)) << s.name;
            EXPECT_TRUE(ReadBytes(file.string()) == s.data) << s.name << " differs";
        }
    }
    // The test skips only when no reader ran. Failures from any reader that did run still stand.
    if (tried == 0) GTEST_SKIP() << "no LHA reader (lha, bsdtar, 7zz, jlha) is installed";
}

// Test names take the ID's three inner letters: "-lh5-" gives "lh5".
INSTANTIATE_TEST_SUITE_P(Methods, InteropTest, ::testing::Values("-lh5-", "-lh6-", "-lh7-"),
                         [](const auto &test) { return std::string(test.param).substr(1, 3); });

}  // namespace
}  // namespace unlha32::test
