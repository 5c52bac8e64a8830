// Writing an archive the way the add command does: header first, data, then
// the header again with the final sizes and CRC.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/raw_headers.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/codec/crc16.h"
#include "unlha32/base/error.h"
#include "unlha32/format/archive_writer.h"

namespace unlha32 {
namespace {
using namespace unlha32::test;

// Three levels times two members. Each header is first written without its compressed size and
// CRC, then rewritten at the offset WriteHeader returned. Reading back must give the final values
// and the data at each dataOffset.
TEST(ArchiveWriter, HeaderRewrittenAfterTheDataReadsBack) {
    TempDir dir;
    const std::string path = dir / "new.lzh";
    const std::string first(300000, 'a');  // more than the write buffer holds
    const std::string second = "second member\n";
    {
        ArchiveWriter writer(path);
        for (int level = 0; level <= 2; ++level) {
            for (const std::string *data : {&first, &second}) {
                MemberHeader h;
                h.path = "dir/" + std::to_string(level) + "-" + std::to_string(data->size());
                h.osId = 'M';
                h.method = "-lh0-";
                h.originalSize = data->size();
                const std::uint64_t at = writer.WriteHeader(h, level);
                writer.Write(reinterpret_cast<const std::uint8_t *>(data->data()), data->size());
                h.compressedSize = data->size();
                h.crc = Crc16(0, reinterpret_cast<const std::uint8_t *>(data->data()), data->size());
                // The path is unchanged since WriteHeader, so the rewritten header keeps its
                // length.
                writer.RewriteHeader(at, h, level);
            }
        }
        writer.Finish();
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string bytes = all.str();
    // Finish leaves a zero byte after the last member as the archive's end mark.
    EXPECT_EQ(bytes.back(), '\0') << "end mark";
    const auto members = ReadAll(path);
    ASSERT_EQ(members.size(), 6u);
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Members alternate between the long and the short data, two per level, so member i is at
        // level i / 2.
        const std::string &data = i % 2 == 0 ? first : second;
        const MemberHeader &h = members[i];
        EXPECT_EQ(h.level, static_cast<int>(i / 2));
        EXPECT_EQ(h.compressedSize, data.size());
        EXPECT_EQ(h.crc, Crc16(0, reinterpret_cast<const std::uint8_t *>(data.data()), data.size()));
        EXPECT_EQ(bytes.substr(h.dataOffset, h.compressedSize), data) << h.path;
    }
}

// A longer path changes the header's length, and at + 1 is not where the header starts; the test
// expects Error in both cases.
TEST(ArchiveWriter, RefusesARewriteOfAnotherLength) {
    TempDir dir;
    ArchiveWriter writer(dir / "a.lzh");
    MemberHeader h;
    h.path = "a";
    h.method = "-lh0-";
    const std::uint64_t at = writer.WriteHeader(h, 2);
    h.path = "longer name";
    EXPECT_THROW(writer.RewriteHeader(at, h, 2), Error);
    EXPECT_THROW(writer.RewriteHeader(at + 1, h, 2), Error);
}

// The constructor itself must throw IoError, and its message must name the path.
TEST(ArchiveWriter, UnwritablePlaceIsAnIoErrorNamingIt) {
    try {
        ArchiveWriter writer("/nonexistent/folder/new.lzh");
        FAIL() << "created a file in a missing folder";
    } catch (const IoError &e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/folder/new.lzh"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace unlha32
