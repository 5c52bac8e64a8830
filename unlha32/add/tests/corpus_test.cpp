// Adding to archives that real LHA tools wrote: every member already there
// keeps its exact bytes (header and data) and its place, a self-extracting
// program before the first header stays, and the new member follows.
#include <filesystem>
#include <iostream>

#include <gtest/gtest.h>

#include "unlha32/test_support/pack_fixture.h"
#include "unlha32/test_support/corpus.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/base/error.h"
#include "unlha32/format/archive_reader.h"

namespace unlha32::test {
namespace {

struct Span {
    std::string path;
    std::string bytes;
};

// Each member's raw bytes, and the bytes before the first one; throws
// unlha32::Error when the archive cannot be read to its end.
std::vector<Span> Spans(const std::string &archive, std::string *prologue) {
    const std::string all = Slurp(archive);
    std::vector<Span> spans;
    ArchiveReader reader(archive);
    while (auto h = reader.Next()) {
        if (h->dataOffset + h->compressedSize > all.size()) throw Error("truncated");
        if (spans.empty()) *prologue = all.substr(0, h->headerOffset);
        spans.push_back({h->path, all.substr(h->headerOffset, h->dataOffset + h->compressedSize - h->headerOffset)});
    }
    return spans;
}

TEST(AddToCorpus, MembersOfEveryToolAreCopiedByteForByte) {
    UNLHA32_CORPUS_OR_SKIP(corpus);
    TempDir dir;
    WriteFile(dir / "added by test.txt", "a member added to a real archive\n");
    int checked = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(corpus)) {
        const std::string path = entry.path().string();
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".lzh" && ext != ".lzs" && ext != ".exe" && ext != ".com") ||
            path.find("/regression/") != std::string::npos) {
            continue;
        }
        std::string prologue;
        std::vector<Span> before;
        try {
            before = Spans(path, &prologue);
        } catch (const Error &) {
            continue;  // not readable to its end: "A" refuses it (tested apart)
        }
        const std::string copy = dir / ("copy" + ext);
        // The copy before keeps the corpus's read-only mode ("A" keeps an
        // archive's mode): only root could write over it.
        std::filesystem::remove(copy);
        std::filesystem::copy_file(path, copy);
        std::string output;
        ASSERT_EQ(Pack({copy, dir / "added by test.txt"}, {}, &output), 0) << path << "\n" << output;
        std::string prologueAfter;
        std::vector<Span> after = Spans(copy, &prologueAfter);
        ASSERT_EQ(after.size(), before.size() + 1) << path;
        EXPECT_EQ(prologueAfter, prologue) << path;
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].path, before[i].path) << path;
            EXPECT_TRUE(after[i].bytes == before[i].bytes) << path << ": member " << before[i].path;
        }
        EXPECT_EQ(after.back().path, "added by test.txt") << path;
        ++checked;
    }
    std::cout << checked << " archives of the corpus added to\n";
    EXPECT_GT(checked, 0) << "no archive found under " << corpus;
}

}  // namespace
}  // namespace unlha32::test
