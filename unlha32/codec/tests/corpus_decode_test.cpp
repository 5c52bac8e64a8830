// Every decoder against archives written by real LHA tools.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <set>

#include "unlha32/test_support/bit_writer.h"
#include "unlha32/test_support/corpus.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/temp_dir.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/codec/decode/decoder.h"
#include "unlha32/base/error.h"

namespace unlha32 {
namespace {

using namespace unlha32::test;
namespace fs = std::filesystem;

// "key: value" lines of a -hdr.txt, one map per member.
std::vector<std::map<std::string, std::string>> ReadHeaderListing(const fs::path &path) {
    std::vector<std::map<std::string, std::string>> blocks(1);
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line == "--") {
            blocks.emplace_back();
            continue;
        }
        const auto colon = line.find(": ");
        if (colon != std::string::npos) blocks.back()[line.substr(0, colon)] = line.substr(colon + 2);
    }
    if (blocks.back().empty()) blocks.pop_back();
    return blocks;
}

CrcSink DecodeFrom(const Bytes &archive, const MemberHeader &m, std::size_t piece = SIZE_MAX) {
    MemorySource source(archive.data() + m.dataOffset,
                        std::min<std::size_t>(m.compressedSize, archive.size() - m.dataOffset), piece);
    CrcSink sink;
    DecodeMember(*m.knownMethod, source, m.originalSize, sink);
    return sink;
}

// Decodes every member of every archive in the corpus that starts with a
// header and holds no member too big for a quick test; checks size and CRC
// against the header, and the header reading against the -hdr.txt listing.
TEST(CorpusDecode, EveryMemberMatchesItsSizeAndCrc) {
    UNLHA32_CORPUS_OR_SKIP(corpusDir);
    const std::optional<fs::path> corpus = corpusDir;
    std::set<std::string> methodsSeen;
    int decoded = 0;
    for (const auto &entry : fs::recursive_directory_iterator(*corpus)) {
        const fs::path path = entry.path();
        const std::string ext = path.extension().string();
        if (ext != ".lzh" && ext != ".lzs") continue;
        if (path.parent_path().filename() == "regression") continue;
        if (path.filename() == "h2_huge.lzh") continue;  // its own test below
        SCOPED_TRACE(path.string());
        const Bytes archive = ReadBytes((path).string());
        const auto members = ReadMembers(archive);
        const fs::path listing = path.string() + "-hdr.txt";
        if (fs::exists(listing)) {
            const auto blocks = ReadHeaderListing(listing);
            ASSERT_EQ(blocks.size(), members.size());
            for (std::size_t i = 0; i < members.size(); ++i) {
                EXPECT_EQ(blocks[i].at("compress_method"), members[i].method);
                EXPECT_EQ(std::stoull(blocks[i].at("length")), members[i].originalSize);
                EXPECT_EQ(std::stoul(blocks[i].at("crc"), nullptr, 16), members[i].crc);
            }
        }
        for (const MemberHeader &m : members) {
            if (m.method == "-lhd-") continue;
            SCOPED_TRACE(m.path + " " + m.method);
            ASSERT_TRUE(m.knownMethod.has_value());
            const CrcSink sink = DecodeFrom(archive, m);
            EXPECT_EQ(sink.count, m.originalSize);
            EXPECT_EQ(sink.crc, m.crc);
            methodsSeen.insert(m.method);
            ++decoded;
        }
    }
    for (const char *method : {"-lh0-", "-lz4-", "-lh1-", "-lh5-", "-lh6-", "-lh7-", "-lzs-", "-lz5-"})
        EXPECT_TRUE(methodsSeen.count(method)) << "no corpus member used " << method;
    EXPECT_GT(decoded, 0);
}

// A source that hands out a byte at a time must give the same result: the
// bit reader's refills land at every possible place.
TEST(CorpusDecode, OneByteReadsGiveTheSameResult) {
    UNLHA32_CORPUS_OR_SKIP(corpusDir);
    const std::optional<fs::path> corpus = corpusDir;
    for (const char *name : {"lharc113/lh1.lzh", "lha_unix114i/lh7_long.lzh", "larc333/lz5.lzs",
                             "generated/lzs.lzs", "lha213/lh0.lzh"}) {
        SCOPED_TRACE(name);
        const Bytes archive = ReadBytes((*corpus / name).string());
        const MemberHeader m = ReadMembers(archive).at(0);
        const CrcSink sink = DecodeFrom(archive, m, 1);
        EXPECT_EQ(sink.count, m.originalSize);
        EXPECT_EQ(sink.crc, m.crc);
    }
}

// 4,718,592,000 zero bytes from 23 KB of -lh5- data, sized in a 64-bit
// extended header: streamed through a counting sink, never held.
TEST(CorpusDecode, HugeMemberStreamsThroughACountingSink) {
    UNLHA32_CORPUS_OR_SKIP(corpusDir);
    const std::optional<fs::path> corpus = corpusDir;
    const Bytes archive = ReadBytes((*corpus / "morphos_lha_2717/h2_huge.lzh").string());
    const MemberHeader m = ReadMembers(archive).at(0);
    ASSERT_EQ(m.originalSize, 4'718'592'000ull);
    const CrcSink sink = DecodeFrom(archive, m);
    EXPECT_EQ(sink.count, m.originalSize);
    EXPECT_EQ(sink.crc, m.crc);
}

// Real data cut short at several places, for every method family.
TEST(CorpusDecode, CutDataIsCorrupt) {
    UNLHA32_CORPUS_OR_SKIP(corpusDir);
    const std::optional<fs::path> corpus = corpusDir;
    for (const char *name : {"lharc113/lh1.lzh", "lha213/lh5.lzh", "lha_unix114i/lh6_long.lzh",
                             "lha_unix114i/lh7_long.lzh", "larc333/lz5.lzs", "generated/lzs.lzs",
                             "lengths/lh1-64k.lzh", "lha213/lh0.lzh"}) {
        const Bytes archive = ReadBytes((*corpus / name).string());
        MemberHeader m = ReadMembers(archive).at(0);
        const std::uint64_t full = m.compressedSize;
        for (const std::uint64_t cut : {std::uint64_t{0}, full / 4, full / 2, full - full / 4}) {
            SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(cut));
            m.compressedSize = cut;
            EXPECT_THROW(DecodeFrom(archive, m), CorruptArchive);
        }
    }
}

// Real data with a few bytes changed: rejected, or decoded to exactly the
// member's size (every bit string is valid somewhere in some methods).
TEST(CorpusDecode, ChangedBytesNeverCrashOrHang) {
    UNLHA32_CORPUS_OR_SKIP(corpusDir);
    const std::optional<fs::path> corpus = corpusDir;
    std::mt19937 rng(7);
    for (const char *name : {"lharc113/lh1.lzh", "lha213/lh5.lzh", "lha_unix114i/h2_lh6.lzh",
                             "lha_unix114i/lh7_long.lzh", "larc333/lz5.lzs", "generated/lzs.lzs"}) {
        SCOPED_TRACE(name);
        const Bytes original = ReadBytes((*corpus / name).string());
        const MemberHeader m = ReadMembers(original).at(0);
        for (int round = 0; round < 60; ++round) {
            Bytes archive = original;
            for (int k = 0; k < 1 + round % 4; ++k) {
                // Mostly near the start, where the code tables are.
                const std::size_t span = round % 2 ? m.compressedSize : std::min<std::size_t>(64, m.compressedSize);
                archive[m.dataOffset + rng() % span] ^= static_cast<std::uint8_t>(1 + rng() % 255);
            }
            try {
                EXPECT_EQ(DecodeFrom(archive, m).count, m.originalSize);
            } catch (const CorruptArchive &) {
            }
        }
    }
}

TEST(CorpusDecode, TruncatedArchiveIsCorrupt) {
    UNLHA32_CORPUS_OR_SKIP(corpusDir);
    const std::optional<fs::path> corpus = corpusDir;
    const Bytes archive = ReadBytes((*corpus / "regression/truncated.lzh").string());
    const MemberHeader m = ReadMembers(archive).at(0);
    ASSERT_GT(m.dataOffset + m.compressedSize, archive.size());
    EXPECT_THROW(DecodeFrom(archive, m), CorruptArchive);
}

}  // namespace
}  // namespace unlha32
