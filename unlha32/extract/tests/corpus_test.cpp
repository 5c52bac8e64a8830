// The real-world archives of ../shared/corpus: every one lists, and extracts
// with each member's length and CRC-16 as its -hdr.txt says; the hostile ones
// write nothing outside the target.
#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "unlha32/api/unlha32.h"
#include "unlha32/test_support/corpus.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/codec/crc16.h"
#include "unlha32/platform/member_path.h"

namespace unlha32 {
namespace {

struct ExpectedMember {
    std::string name;    // path + filename, raw
    std::string method;
    std::uint64_t length = 0;
    std::uint16_t crc = 0;
    bool isLink = false;
};

std::vector<ExpectedMember> ReadHeaderList(const std::string &text) {
    std::vector<ExpectedMember> members;
    ExpectedMember current;
    std::string path, filename;
    bool any = false;
    auto finish = [&] {
        if (!any) return;
        current.name = path + filename;
        members.push_back(current);
        current = {};
        path.clear();
        filename.clear();
        any = false;
    };
    std::istringstream in(text);
    std::string line;
    // Values may hold control characters, even a line break (regression/badterm):
    // a line without "key: " continues the value before it.
    std::string *last = nullptr;
    while (std::getline(in, line)) {
        if (line == "--") {
            finish();
            last = nullptr;
            continue;
        }
        std::size_t colon = line.find(": ");
        std::string key = colon == std::string::npos ? "" : line.substr(0, colon);
        bool known = key == "path" || key == "filename" || key == "compress_method" || key == "length" ||
                     key == "crc" || key == "symlink_target" || key == "compressed_length" ||
                     key == "header_level" || key == "os_type" || key == "timestamp" || key == "unix_perms" ||
                     key == "unix_uid" || key == "unix_gid" || key == "common_crc";
        if (!known) {
            if (last != nullptr) *last += "\n" + line;
            continue;
        }
        any = true;
        std::string value = line.substr(colon + 2);
        last = nullptr;
        if (key == "path") { path = value; last = &path; }
        else if (key == "filename") { filename = value; last = &filename; }
        else if (key == "compress_method") current.method = value;
        else if (key == "length") current.length = std::stoull(value);
        else if (key == "crc") current.crc = static_cast<std::uint16_t>(std::stoul(value, nullptr, 16));
        else if (key == "symlink_target") current.isLink = true;
    }
    finish();
    return members;
}

std::string Lower(std::string text) {
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct CorpusArchive {
    std::string folder, file;
};

std::vector<CorpusArchive> CorpusArchives(const std::string &root) {
    std::vector<CorpusArchive> archives;
    for (const char *folder : {"generated", "larc333", "lengths", "lha213", "lha255e", "lha_unix114i", "lharc113",
                               "maclha_224", "morphos_lha_2717", "regression"}) {
        DIR *d = opendir((root + "/" + folder).c_str());
        if (d == nullptr) continue;
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            if (name[0] == '.' || name.find("-hdr.txt") != std::string::npos || name.find(".txt") != std::string::npos ||
                name == "README.md") {
                continue;
            }
            archives.push_back({folder, name});
        }
        closedir(d);
    }
    std::sort(archives.begin(), archives.end(),
              [](const auto &a, const auto &b) { return a.folder + a.file < b.folder + b.file; });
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
        if (std::optional<std::string> hdr = test::ReadFile(path + "-hdr.txt")) {
            EXPECT_EQ(names.size(), ReadHeaderList(*hdr).size()) << path << "\n" << r.output;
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
        std::optional<std::string> hdr = test::ReadFile(path + "-hdr.txt");
        if (!hdr) continue;
        for (const ExpectedMember &m : ReadHeaderList(*hdr)) {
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

TEST_F(CorpusTest, RegressionArchivesWriteNothingOutsideTheTarget) {
    UNLHA32_CORPUS_OR_SKIP(corpus);
    const std::string root = corpus.string();
    const bool absoluteExisted = test::Exists("/tmp/absolute_path.txt");
    for (const CorpusArchive &a : CorpusArchives(root)) {
        if (a.folder != "regression") continue;
        const std::string path = root + "/regression/" + a.file;
        test::TempDir dir;
        test::Run("E " + path + " " + dir / "box/t/");
        std::vector<std::string> tree = test::TreeOf(dir / "box");
        for (const std::string &entry : tree) EXPECT_EQ(entry.rfind("t/", 0), 0u) << path << ": " << entry;
    }
    if (!absoluteExisted) {
        EXPECT_FALSE(test::Exists("/tmp/absolute_path.txt"));
    }
}

TEST_F(CorpusTest, HostileArchivesSayWhatTheyRefused) {
    UNLHA32_CORPUS_OR_SKIP(corpus);
    const std::string root = corpus.string();
    struct Case {
        const char *file;
        bool ok;
        const char *says;
    };
    const Case cases[] = {
        {"symlink1.lzh", false, "残す: foo.txt : 同じ名前"},
        {"symlink2.lzh", false, "失敗: etc :"},
        {"symlink3.lzh", false, "失敗: etc :"},
        {"dotdot.lzh", true, "注意"},
        {"abspath.lzh", true, "注意"},
        {"multiple.lzh", true, "5 個のファイルを展開しました"},
    };
    for (const Case &c : cases) {
        test::TempDir dir;
        test::CommandResult r = test::Run("E " + root + "/regression/" + c.file + " " + dir / "t/");
        EXPECT_EQ(r.result == 0, c.ok) << c.file << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.file << "\n" << r.output;
    }
}

}  // namespace
}  // namespace unlha32
