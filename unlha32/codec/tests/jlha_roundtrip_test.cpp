// Archives that jlha (a Java LHA tool) makes at test time from data shaped to
// reach every path of the -lh5- to -lh7- decoders: text, random bytes, long
// runs, short-period patterns, far matches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "unlha32/test_support/bit_writer.h"
#include "unlha32/test_support/corpus.h"
#include "unlha32/test_support/memory_streams.h"
#include "unlha32/test_support/temp_dir.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/codec/decode/decoder.h"

namespace unlha32 {
namespace {

using namespace unlha32::test;
namespace fs = std::filesystem;

// True only when the shell exits with status 0, which `command -v` does only when it finds jlha;
// otherwise the test skips rather than fails.
bool HaveJlha() { return std::system("command -v jlha >/dev/null 2>&1") == 0; }

// Twelve parts, each appending text, random noise, a run, a short-period pattern, then a copy of
// earlier output.
Bytes MixedData() {
    std::mt19937 rng(42);
    Bytes data;
    const std::string words[] = {"archive ", "member ", "header ", "window ", "\r\n", "LHA ", "0123 "};
    auto append = [&](const Bytes &b) { data.insert(data.end(), b.begin(), b.end()); };
    for (int part = 0; part < 12; ++part) {
        Bytes text;
        for (int i = 0; i < 20000; ++i) {
            const std::string &w = words[rng() % 7];
            text.insert(text.end(), w.begin(), w.end());
        }
        append(text);
        Bytes noise(30000);
        for (auto &b : noise) b = static_cast<std::uint8_t>(rng());
        append(noise);
        // A single repeated byte 20000 + part·3000 long, e.g. 53000 bytes in part 11.
        append(Bytes(20000 + part * 3000, static_cast<std::uint8_t>(part)));  // distance 1
        Bytes pattern;
        // The period is part % 7 + 1, so parts 0 to 6 cover periods 1 to 7.
        for (int i = 0; i < 9000; ++i) pattern.push_back(static_cast<std::uint8_t>("abcdefg"[i % (part % 7 + 1)]));
        append(pattern);  // distances 1 to 7
        // A copy of an earlier stretch, 40 to 60 KiB back: -lh7-'s far distances.
        const std::size_t from = data.size() > 60000 ? data.size() - 40000 - part * 1500 : 0;
        Bytes again(data.begin() + static_cast<long>(from), data.begin() + static_cast<long>(from + 5000));
        append(again);
    }
    return data;
}

TEST(JlhaRoundTrip, DecodesWhatJlhaPacks) {
    if (!HaveJlha()) GTEST_SKIP() << "jlha is not installed; skipped";
    TempDir dir;
    const Bytes original = MixedData();
    WriteFile(dir / "data.bin", original);
    for (const char *level : {"5", "6", "7"}) {
        SCOPED_TRACE(std::string("-lh") + level + "-");
        const fs::path archive = fs::path(dir / (std::string("lh") + level + ".lzh"));
        // Runs jlha inside the temp directory with a relative archive name, discarding its output;
        // only the exit status is checked.
        const std::string command = "cd '" + dir.Path() + "' && jlha ao" + level + " '" +
                                    archive.filename().string() + "' data.bin >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const Bytes bytes = ReadBytes((archive).string());
        const auto members = ReadMembers(bytes);
        ASSERT_EQ(members.size(), 1u);
        const MemberHeader &m = members[0];
        ASSERT_EQ(m.method, std::string("-lh") + level + "-");
        // The source covers just this member's compressed bytes, so reading past them must not
        // reach the rest of the archive.
        MemorySource source(bytes.data() + m.dataOffset, m.compressedSize);
        MemorySink sink;
        DecodeMember(*m.knownMethod, source, m.originalSize, sink);
        // Checks the header's stored CRC separately from the byte comparison below.
        EXPECT_EQ(Crc16(0, sink.bytes.data(), sink.bytes.size()), m.crc);
        EXPECT_TRUE(sink.bytes == original);
    }
}

}  // namespace
}  // namespace unlha32
