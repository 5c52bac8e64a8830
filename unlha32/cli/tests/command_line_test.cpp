// unlha as a Linux command: archives read from standard input, a pipe or a
// FIFO; LF line ends; --help, -h and --version; its own and the library's
// exit codes.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "unlha32/api/unlha32.h"
#include "unlha32/test_support/files.h"
#include "unlha32/test_support/temp_dir.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32 {
namespace {

using test::TempDir;

const std::string kUnlha = std::string(TAVNIX_BIN_DIR) + "/unlha";

struct Ran {
    int status;
    std::string out;
    std::string err;
};

// Runs `shellLine` (with {u} for unlha) in `folder`, output kept apart.
Ran RunIn(const std::string &folder, std::string shellLine) {
    for (std::size_t at = shellLine.find("{u}"); at != std::string::npos; at = shellLine.find("{u}", at)) {
        shellLine.replace(at, 3, test::ShellQuote(kUnlha));
    }
    const int status = test::Shell("cd " + test::ShellQuote(folder) + " && LANG=C.UTF-8 " + shellLine + " >out.txt 2>err.txt");
    return {status, test::Slurp(folder + "/out.txt"), test::Slurp(folder + "/err.txt")};
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        archive_ = dir_.Write("a.lzh", test::BuildArchive({test::TestMember{.name = "one.txt", .data = "one"},
                                                           test::TestMember{.name = "sub/two.txt", .data = "two"}}));
        ASSERT_EQ(::mkdir((dir_ / "work").c_str(), 0755), 0);
    }
    std::string Work() const { return dir_ / "work"; }
    TempDir dir_;
    std::string archive_;
};

TEST_F(CommandLine, ListsAndExtractsAnArchiveFromStandardInputAPipeOrAFifo) {
    const std::string a = test::ShellQuote(archive_);
    for (const std::string &line : {"{u} L - <" + a, "cat " + a + " | {u} L -", "cat " + a + " | {u} L /dev/stdin",
                                    "mkfifo f && (cat " + a + " >f &) && {u} L f"}) {
        SCOPED_TRACE(line);
        const Ran r = RunIn(Work(), line);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find(" one.txt "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(" sub/two.txt "), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('\r'), std::string::npos) << "a Linux command ends its lines with LF alone";
        ::unlink((Work() + "/f").c_str());
    }
    // "E" from a pipe extracts here, or where it is told.
    Ran r = RunIn(Work(), "cat " + a + " | {u} E -");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(test::ReadFile(Work() + "/one.txt"), "one");
    EXPECT_EQ(test::ReadFile(Work() + "/sub/two.txt"), "two");
    r = RunIn(Work(), "{u} E - there/ sub/two.txt <" + a);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(test::TreeOf(Work() + "/there"), (std::vector<std::string>{"sub/", "sub/two.txt"}));
}

TEST_F(CommandLine, PackingIntoAPipeIsStillRefused) {
    test::WriteFile(Work() + "/x.txt", "x");
    const Ran r = RunIn(Work(), "cat " + test::ShellQuote(archive_) + " | {u} A - x.txt");
    EXPECT_EQ(r.status, UNLHA32_BAD_COMMAND) << r.out << r.err;
    EXPECT_NE(r.err.find("書庫のファイル名を指定してください"), std::string::npos) << r.err;
    EXPECT_FALSE(test::Exists(Work() + "/-"));
    // A FIFO is no place for an archive rebuilt beside the old one.
    const Ran fifo = RunIn(Work(), "mkfifo f && {u} A f x.txt");
    EXPECT_NE(fifo.status, 0) << fifo.out << fifo.err;
}

TEST_F(CommandLine, HelpAndVersionAsEveryLinuxCommandHasThem) {
    for (const char *option : {"--help", "-h"}) {
        const Ran r = RunIn(Work(), std::string("{u} ") + option);
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_NE(r.out.find("使い方:"), std::string::npos) << r.out;
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
    const Ran version = RunIn(Work(), "{u} --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "unlha (libunlha32) 1.00\n");
    // Without arguments the usage is an error's: on standard error, with
    // the code of a command that makes no sense.
    const Ran bare = RunIn(Work(), "{u}");
    EXPECT_EQ(bare.status, UNLHA32_BAD_COMMAND);
    EXPECT_TRUE(bare.out.empty()) << bare.out;
    EXPECT_NE(bare.err.find("使い方:"), std::string::npos) << bare.err;
}

}  // namespace
}  // namespace unlha32
