// Between the walk that lists what "A" packs and the moment each file is
// read, anyone who can write the folder may swap what is in it: a folder
// for a link to the victim's ~/.ssh, a file for a FIFO that would block for
// ever, a file for another one. Only the file the walk saw is ever read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "unlha32/add/input_tree.h"
#include "unlha32/base/error.h"
#include "unlha32/test_support/temp_dir.h"

namespace unlha32 {
namespace {

namespace fs = std::filesystem;

void Write(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadAll(int fd) {
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

struct SwapCase {
    const char *name;
    const char *member;                                // the entry read after the swap
    std::function<void(const std::string &)> swap;     // given the scratch folder
    bool refused;
};

const SwapCase kSwaps[] = {
    {"Untouched", "src/sub/key.txt", [](const std::string &) {}, false},
    {"FolderSwappedForALinkToSecrets", "src/sub/key.txt",
     [](const std::string &d) {
         fs::rename(d + "/src/sub", d + "/src/sub.old");
         fs::create_directory_symlink(d + "/secrets", d + "/src/sub");
     },
     true},
    {"FileSwappedForALink", "src/sub/key.txt",
     [](const std::string &d) {
         fs::remove(d + "/src/sub/key.txt");
         fs::create_symlink(d + "/secrets/key.txt", d + "/src/sub/key.txt");
     },
     true},
    {"FileSwappedForAFifo", "src/sub/key.txt",
     [](const std::string &d) {
         fs::remove(d + "/src/sub/key.txt");
         ASSERT_EQ(::mkfifo((d + "/src/sub/key.txt").c_str(), 0600), 0);
     },
     true},
    {"FileSwappedForAHardLinkToASecret", "src/sub/key.txt",
     [](const std::string &d) {
         fs::remove(d + "/src/sub/key.txt");
         fs::create_hard_link(d + "/secrets/key.txt", d + "/src/sub/key.txt");
     },
     true},
    {"TopFolderSwappedForALink", "src/sub/key.txt",
     [](const std::string &d) {
         fs::rename(d + "/src", d + "/src.old");
         fs::create_directory_symlink(d + "/secrets-top", d + "/src");
     },
     true},
};

class SwappedInput : public ::testing::TestWithParam<SwapCase> {};

TEST_P(SwappedInput, OnlyTheFileTheWalkSawIsRead) {
    test::TempDir temp;
    const std::string d = temp.Path();
    fs::create_directories(d + "/src/sub");
    fs::create_directories(d + "/secrets");
    fs::create_directories(d + "/secrets-top/sub");
    Write(d + "/src/sub/key.txt", "public");
    Write(d + "/secrets/key.txt", "PRIVATE");
    Write(d + "/secrets-top/sub/key.txt", "PRIVATE");

    LocaleText locale;
    const InputList inputs = CollectInputs({d + "/src"}, std::nullopt, locale);
    ASSERT_TRUE(inputs.failures.empty());
    const InputEntry *entry = nullptr;
    for (const InputEntry &e : inputs.entries) {
        if (e.name == std::string(GetParam().member)) entry = &e;
    }
    ASSERT_NE(entry, nullptr);

    GetParam().swap(d);
    if (!GetParam().refused) {
        const UniqueFd fd = OpenInputFile(*entry, "key.txt");
        EXPECT_EQ(ReadAll(fd.Get()), "public");
        return;
    }
    try {
        const UniqueFd fd = OpenInputFile(*entry, "key.txt");
        ADD_FAILURE() << "opened what was put in its place: " << ReadAll(fd.Get());
    } catch (const IoError &e) {
        EXPECT_NE(std::string(e.what()).find("置き換えられた"), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SwappedInput, ::testing::ValuesIn(kSwaps),
                         [](const ::testing::TestParamInfo<SwapCase> &test) { return std::string(test.param.name); });

// A FIFO already there when the walk looks is left out with a note, never
// opened: "A" does not wait for a writer that never comes.
TEST(SwappedInputWalk, AFifoInAFolderIsLeftOut) {
    test::TempDir temp;
    const std::string d = temp.Path();
    fs::create_directories(d + "/src");
    ASSERT_EQ(::mkfifo((d + "/src/pipe").c_str(), 0600), 0);
    Write(d + "/src/a.txt", "a");
    LocaleText locale;
    const InputList inputs = CollectInputs({d + "/src"}, std::nullopt, locale);
    EXPECT_TRUE(inputs.failures.empty());
    ASSERT_EQ(inputs.entries.size(), 2u);  // src/ and src/a.txt
    ASSERT_EQ(inputs.notes.size(), 1u);
    EXPECT_NE(inputs.notes[0].find("pipe"), std::string::npos);
}

}  // namespace
}  // namespace unlha32
