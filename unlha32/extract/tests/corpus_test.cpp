// The real-world archives of ../shared/corpus: every one lists, and extracts
// with each member's length and CRC-16 as its -hdr.txt says; the hostile ones
// write nothing outside the target.
#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "unlha32/api/unlha32.h"
#include "unlha32/test_support/corpus.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/raw_headers.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/codec/crc16.h"
#include "unlha32/platform/member_path.h"

namespace unlha32 {
namespace {

struct ExpectedMember {
    std::string name;  // path + filename, raw
    std::string method;
    std::uint64_t length = 0;
    std::uint16_t crc = 0;
    bool isLink = false;
};

std::vector<ExpectedMember> ExpectedMembers(const std::string &headerList) {
    std::vector<ExpectedMember> members;
    for (test::HeaderBlock &block : test::ReadHeaderList(headerList)) {
        ExpectedMember m;
        m.name = block["path"] + block["filename"];
        m.method = block["compress_method"];
        if (!block["length"].empty()) m.length = std::stoull(block["length"]);
        if (!block["crc"].empty()) m.crc = static_cast<std::uint16_t>(std::stoul(block["crc"], nullptr, 16));
        m.isLink = block.count("symlink_target") > 0;
        members.push_back(std::move(m));
    }
    return members;
}

std::string Lower(std::string text) {
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct CorpusArchive {
    std::string folder, file;
};

std::vector<CorpusArchive> CorpusArchives(const std::filesystem::path &root) {
    std::vector<CorpusArchive> archives;
    for (const std::filesystem::path &path : test::CorpusArchives(root)) {
        archives.push_back({path.parent_path().filename().string(), path.filename().string()});
    }
    return archives;
}

class Utf8Locale : public ::testing::Test {
protected:
    void SetUp() override { saved_ = std::setlocale(LC_ALL, nullptr), std::setlocale(LC_ALL, "C.UTF-8"); }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }
    std::string saved_;
};

using CorpusTest = Utf8Locale;

TEST_F(CorpusTest, EveryArchiveListsEveryMember) {
    UNLHA32_CORPUS_OR_SKIP(corpus);
    const std::string root = corpus.string();
    std::vector<CorpusArchive> archives = CorpusArchives(root);
    ASSERT_GT(archives.size(), 60u);
    for (const CorpusArchive &a : archives) {
        const std::string path = root + "/" + a.folder + "/" + a.file;
        test::CommandResult r = test::Run("L " + path);
        // The truncated one lists what it holds and says that it is damaged.
        EXPECT_EQ(r.result, a.file == "truncated.lzh" ? UNLHA32_DAMAGED : UNLHA32_SUCCESS) << path << "\n" << r.output;
        std::vector<std::string> names = test::ListedNames(r.output);
        EXPECT_FALSE(names.empty()) << path;
        if (test::Exists(path + "-hdr.txt")) {
            EXPECT_EQ(names.size(), ExpectedMembers(path + "-hdr.txt").size()) << path << "\n" << r.output;
        }
    }
}

TEST_F(CorpusTest, EveryArchiveExtractsWithTheLengthsAndCrcsOfItsHeaderList) {
    UNLHA32_CORPUS_OR_SKIP(corpus);
    const std::string root = corpus.string();
    for (const CorpusArchive &a : CorpusArchives(root)) {
        const std::string path = root + "/" + a.folder + "/" + a.file;
        // 4.4 GiB of zeros: the codec's tests decode it into a counting sink.
        if (a.file == "h2_huge.lzh") continue;
        test::TempDir dir;
        test::CommandResult r = test::Run("E " + path + " " + dir / "t/");
        const bool hostile = a.folder == "regression";
        if (a.file == "h1_symlink3.lzh" || a.file == "h2_symlink3.lzh") {
            // A link to "/absolute/path" would lead outside: refused, and said so.
            EXPECT_EQ(r.result, UNLHA32_FAILED);
            EXPECT_NE(r.output.find("失敗: subdir/symlink :"), std::string::npos) << r.output;
        } else if (!hostile) {
            EXPECT_EQ(r.result, 0) << path << "\n" << r.output;
        }
        if (a.file == "truncated.lzh") {
            EXPECT_EQ(r.result, UNLHA32_DAMAGED);
            EXPECT_NE(r.output.find("失敗: "), std::string::npos) << r.output;
            EXPECT_EQ(test::TreeOf(dir / "t"), std::vector<std::string>{}) << r.output;
            continue;
        }
        // Extracted files by lower-case path (MS-DOS names come in capitals).
        std::map<std::string, std::string> files;
        for (const std::string &entry : test::TreeOf(dir / "t")) {
            if (entry.back() == '/') continue;
            if (std::optional<std::string> data = test::ReadFile(dir / ("t/" + entry))) files[Lower(entry)] = *data;
        }
        if (!test::Exists(path + "-hdr.txt")) continue;
        for (const ExpectedMember &m : ExpectedMembers(path + "-hdr.txt")) {
            if (m.method == "-lhd-" || m.isLink) continue;
            if (a.file == "symlink1.lzh") continue;  // its file is kept behind a link of the same name
            std::string expected = Lower(JoinComponents(SafeComponents(m.name)));
            auto found = files.find(expected);
            if (found == files.end()) {
                ADD_FAILURE() << path << ": " << expected << " was not extracted\n" << r.output;
                continue;
            }
            const std::string &data = found->second;
            EXPECT_EQ(data.size(), m.length) << path << ": " << expected;
            EXPECT_EQ(Crc16(0, reinterpret_cast<const std::uint8_t *>(data.data()), data.size()), m.crc)
                << path << ": " << expected;
        }
    }
}

// The corpus's regression archives, each with a copy of the same shape made
// here (level-1 headers, the same names and links), so that what they guard
// against is tested in every clone; with the corpus, the real files too.
struct RegressionCase {
    const char *file;
    std::function<std::string()> build;
    bool ok;
    const char *says;
};

std::string Level1(test::TestMember member) {
    member.level = 1;
    return test::Member(member);
}

const RegressionCase kRegressionCases[] = {
    {"symlink1.lzh",  // foo.txt -> bar.txt, then a file foo.txt: bar.txt must not be written
     [] { return Level1({.name = "foo.txt", .linkTarget = "bar.txt"}) + Level1({.name = "foo.txt", .data = "Hello world\n"}) + test::kEnd; },
     false, "残す: foo.txt : 同じ名前"},
    {"symlink2.lzh",  // etc -> ../../etc, then etc/passwd through it
     [] { return Level1({.name = "etc", .linkTarget = "../../etc"}) + Level1({.name = "etc/passwd", .data = "evil passwd\n"}) + test::kEnd; },
     false, "失敗: etc :"},
    {"symlink3.lzh",  // etc -> /tmp, then etc/passwd through it
     [] { return Level1({.name = "etc", .linkTarget = "/tmp"}) + Level1({.name = "etc/passwd", .data = "evil passwd\n"}) + test::kEnd; },
     false, "失敗: etc :"},
    {"dotdot.lzh",
     [] { return Level1({.name = "../evil1.txt", .data = "evil file 1\n\n"}) + Level1({.name = "foo/../../evil2.txt", .data = "evil file 2, too\n\n"}) + test::kEnd; },
     true, "注意"},
    {"abspath.lzh",  // the folder "/tmp/" in a level-1 directory header
     [] { return test::AsText(test::Level1Header("absolute_path.txt", 8, 0, {{0x02, "\xFFtmp\xFF"}})) + test::kEnd; },
     true, "注意"},
    {"multiple.lzh",
     [] {
         std::string archive;
         for (const char *name : {"file1.txt", "file2-1.txt", "file2-2.txt", "file3.txt", "file4.txt"}) archive += Level1({.name = name, .data = name});
         return archive + test::kEnd;
     },
     true, "5 個のファイルを展開しました"},
};

// Extracts `archive` into box/t/ of a fresh folder: the result, what it
// said, and nothing written anywhere but under box/t/.
void ExpectRegressionCase(const RegressionCase &c, const std::string &archive) {
    SCOPED_TRACE(archive);
    const bool absoluteExisted = test::Exists("/tmp/absolute_path.txt") || test::Exists("/tmp/passwd");
    test::TempDir dir;
    const test::CommandResult r = test::Run("E " + archive + " " + dir / "box/t/");
    EXPECT_EQ(r.result == 0, c.ok) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    for (const std::string &entry : test::TreeOf(dir.Path())) {
        if (entry == "box/" || entry.rfind("box/t/", 0) == 0 || entry == archive.substr(dir.Path().size() + 1)) continue;
        ADD_FAILURE() << "written outside the target: " << entry;
    }
    EXPECT_FALSE(test::Exists(dir / "box/t/bar.txt"));
    if (!absoluteExisted) {
        EXPECT_FALSE(test::Exists("/tmp/absolute_path.txt"));
        EXPECT_FALSE(test::Exists("/tmp/passwd"));
    }
}

TEST_F(CorpusTest, RegressionCasesStayInsideAndSayWhatTheyRefused) {
    for (const RegressionCase &c : kRegressionCases) {
        test::TempDir made;
        ExpectRegressionCase(c, made.Write(c.file, c.build()));
    }
}

TEST_F(CorpusTest, RegressionArchivesStayInsideAndSayWhatTheyRefused) {
    UNLHA32_CORPUS_OR_SKIP(corpus);
    for (const RegressionCase &c : kRegressionCases) ExpectRegressionCase(c, (corpus / "regression" / c.file).string());
}

}  // namespace
}  // namespace unlha32
