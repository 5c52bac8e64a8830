// Every archive of the shared corpus, header by header, against the header
// list that its writer's tools left beside it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "unlha32/test_support/corpus.h"
#include "unlha32/base/error.h"
#include "unlha32/format/archive_reader.h"

namespace unlha32 {
namespace {
namespace fs = std::filesystem;
using test::HeaderBlock;

// The lists were made on a machine on British time: their level-0 and level-1
// timestamps read the MS-DOS times as GMT in winter and as BST (GMT + 1) in
// summer. The rule is spelt out so that no time zone database is needed.
class BritishTime : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("TZ", "GMT0BST,M3.5.0/1,M10.5.0", 1);
        tzset();
    }
};
const auto *const kBritishTime = ::testing::AddGlobalTestEnvironment(new BritishTime);

// Every header; the truncated archive of the corpus ends inside its data,
// and only it may.
std::vector<MemberHeader> ReadAll(const fs::path &archive) {
    ArchiveReader reader(archive.string());
    std::vector<MemberHeader> out;
    try {
        while (auto h = reader.Next()) out.push_back(std::move(*h));
    } catch (const ArchiveCutShort &) {
        if (archive.filename() != "truncated.lzh") throw;
    }
    return out;
}

// MS-DOS tools store names in capitals, which the list shows in lower case.
bool SameName(const std::string &stored, const std::string &expected) {
    if (stored == expected) return true;
    if (stored.size() != expected.size()) return false;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const auto s = static_cast<unsigned char>(stored[i]);
        if (std::islower(s)) return false;
        if (std::tolower(s) != static_cast<unsigned char>(expected[i])) return false;
    }
    return true;
}

std::string ExpectedPath(const HeaderBlock &block) {
    std::string path;
    if (auto it = block.find("path"); it != block.end()) path = it->second;
    if (auto it = block.find("filename"); it != block.end()) {
        path += it->second;
    } else {
        while (!path.empty() && path.back() == '/') path.pop_back();
    }
    return path;
}

// Every difference between a member and its block, one line each.
std::string Compare(const MemberHeader &h, const HeaderBlock &block) {
    std::ostringstream diff;
    auto check = [&](const char *key, const std::string &actual) {
        auto it = block.find(key);
        if (it != block.end() && it->second != actual) {
            diff << "  " << key << ": expected " << it->second << ", got " << actual << "\n";
        }
    };
    auto number = [](std::uint64_t v, std::ios_base &(*base)(std::ios_base &), int width = 0) {
        std::ostringstream s;
        s << base;
        if (width) s << std::setw(width) << std::setfill('0');
        s << v;
        return s.str();
    };
    const std::string expected = ExpectedPath(block);
    if (!SameName(h.path, expected)) diff << "  path: expected " << expected << ", got " << h.path << "\n";
    check("compress_method", h.method);
    check("compressed_length", std::to_string(h.compressedSize));
    check("length", std::to_string(h.originalSize));
    check("header_level", std::to_string(h.level));
    auto os = block.find("os_type");
    if (os != block.end() && std::stoi(os->second) != h.osId) {
        diff << "  os_type: expected " << os->second << ", got " << int(h.osId) << "\n";
    }
    check("crc", number(h.crc, std::hex, 4));
    check("timestamp", std::to_string(h.mtime));
    check("unix_perms", h.unixMode ? "0" + number(*h.unixMode, std::oct) : "(none)");
    check("unix_uid", h.uid ? std::to_string(*h.uid) : "(none)");
    check("unix_gid", h.gid ? std::to_string(*h.gid) : "(none)");
    check("symlink_target", h.linkTarget.value_or("(none)"));
    return diff.str();
}

TEST(CorpusHeaders, EveryMemberMatchesItsHeaderList) {
    UNLHA32_CORPUS_OR_SKIP(corpusDir);
    const std::optional<std::filesystem::path> corpus = corpusDir;
    int checked = 0;
    for (const fs::path &archive : test::CorpusArchives(*corpus)) {
        const fs::path list = archive.string() + "-hdr.txt";
        if (!fs::exists(list)) continue;
        SCOPED_TRACE(archive.string());
        std::vector<MemberHeader> members;
        try {
            members = ReadAll(archive);
        } catch (const Error &e) {
            ADD_FAILURE() << "reading failed: " << e.what();
            continue;
        }
        const auto blocks = test::ReadHeaderList(list);
        ASSERT_EQ(members.size(), blocks.size()) << "member count";
        for (std::size_t i = 0; i < members.size(); ++i) {
            const std::string diff = Compare(members[i], blocks[i]);
            EXPECT_TRUE(diff.empty()) << "member " << i << " (" << members[i].path << "):\n" << diff;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no header lists found in the corpus";
}

// Archives without a list must still walk to their end: every header sound,
// except in the truncated one, whose last member's data is cut short.
TEST(CorpusHeaders, EveryArchiveWalksToItsEnd) {
    UNLHA32_CORPUS_OR_SKIP(corpusDir);
    const std::optional<std::filesystem::path> corpus = corpusDir;
    for (const fs::path &archive : test::CorpusArchives(*corpus)) {
        SCOPED_TRACE(archive.string());
        try {
            const auto members = ReadAll(archive);
            EXPECT_FALSE(members.empty());
            for (const MemberHeader &h : members) {
                EXPECT_GT(h.dataOffset, h.headerOffset);
                if (archive.filename() != "truncated.lzh") {
                    EXPECT_LE(h.dataOffset + h.compressedSize, fs::file_size(archive)) << h.path;
                }
            }
        } catch (const Error &e) {
            ADD_FAILURE() << e.what();
        }
    }
}

}  // namespace
}  // namespace unlha32
