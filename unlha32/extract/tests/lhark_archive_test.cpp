// Archives with LHARK's -lh7- members (level-1 headers with the OS ID ' '),
// beside standard -lh7- members that share one of the two marks: each is
// listed, extracted and carried over by "A" as what it is.
#include <gtest/gtest.h>

#include <string>

#include "unlha32/test_support/small_encoders.h"
#include "unlha32/api/unlha32.h"
#include "unlha32/codec/crc16.h"
#include "unlha32/codec/encode/encoder.h"
#include "unlha32/format/header_writer.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32 {
namespace {

// The CRC is taken over the original text and not the packed bytes, so a clean extraction shows
// the decoder rebuilt it exactly.
std::string Member(const std::string &name, int level, std::uint8_t osId, const test::Bytes &packed,
                   const std::string &original) {
    MemberHeader h;
    h.method = "-lh7-";
    h.path = name;
    h.osId = osId;
    h.mtime = 1262304000;
    h.originalSize = original.size();
    h.compressedSize = packed.size();
    h.crc = Crc16(0, reinterpret_cast<const std::uint8_t *>(original.data()), original.size());
    // Whatever level and OS ID are passed go straight into the header, which is how the three
    // members below differ only in those two marks.
    const std::vector<std::uint8_t> header = BuildHeader(h, level);
    return std::string(header.begin(), header.end()) + std::string(packed.begin(), packed.end());
}

TEST(LharkArchive, ListedAsLk7ExtractedExactlyAndCopiedByteForByte) {
    std::string text;
    for (int i = 0; text.size() < 30000; ++i) text += "line " + std::to_string(i % 97) + " of the LHARK test\n";
    const test::Bytes original(text.begin(), text.end());
    const test::Bytes lhark = test::EncodeLhark(original, 500);
    test::MemorySource in(original);
    test::MemorySink standard;
    // The standard encoder's output is reused for two members, each carrying only one of the LHARK
    // marks.
    EncodeMember(Method::Lh7, in, standard);

    // Only this member combines a level-1 header with OS ID ' '.
    const std::string lharkMember = Member("lhark.txt", 1, 0x20, lhark, text);
    test::TempDir dir;
    const std::string archive = dir.Write("a.lzh", lharkMember + Member("unix.txt", 1, 'U', standard.bytes, text) +
                                                        Member("level2.txt", 2, 0x20, standard.bytes, text) +
                                                        std::string(1, '\0'));
    const test::CommandResult list = test::Run("L " + archive);
    EXPECT_EQ(list.result, UNLHA32_SUCCESS) << list.output;
    for (const char *line : {"lhark.txt", "unix.txt", "level2.txt"}) {
        const std::size_t at = list.output.find(line);
        ASSERT_NE(at, std::string::npos) << list.output;
        // The row runs from the name to the end of its line, so the method found belongs to this
        // member.
        const std::string row = list.output.substr(at, list.output.find('\n', at) - at);
        // "-lk7-" is expected only for the LHARK member, and both look-alikes must still list as
        // "-lh7-".
        EXPECT_NE(row.find(std::string(line) == "lhark.txt" ? "-lk7-" : "-lh7-"), std::string::npos) << row;
    }
    const test::CommandResult extracted = test::Run("E " + archive + " " + dir / "t/");
    EXPECT_EQ(extracted.result, UNLHA32_SUCCESS) << extracted.output;
    for (const char *name : {"lhark.txt", "unix.txt", "level2.txt"}) EXPECT_EQ(test::ReadFile(dir / "t/" + name), text) << name;

    // "A" never writes the scheme, and carries such members over as they are.
    test::WriteFile(dir / "new.txt", "new");
    const test::CommandResult added = test::Run("A " + archive + " " + dir / "new.txt");
    EXPECT_EQ(added.result, UNLHA32_SUCCESS) << added.output;
    // The whole header-plus-data string of the LHARK member must appear unchanged in the rewritten
    // archive.
    EXPECT_NE(test::ReadFile(archive)->find(lharkMember), std::string::npos);
    // Extracting just lhark.txt after the rewrite shows the copied member still decodes as LHARK.
    const test::CommandResult again = test::Run("E " + archive + " " + dir / "u/ lhark.txt");
    EXPECT_EQ(again.result, UNLHA32_SUCCESS) << again.output;
    EXPECT_EQ(test::ReadFile(dir / "u/lhark.txt"), text);
}

}  // namespace
}  // namespace unlha32
