/*
 * Checks how the "E" command line is split: the first argument is the archive, a second one ending
 * in '/' becomes the directory and all later arguments are members, and an empty line throws
 * CommandLineError.
 */
#include "unlha32/extract/extract_arguments.h"

#include <gtest/gtest.h>

namespace unlha32 {
namespace {

TEST(ParseExtractArguments, TakesTheDirectoryOnlyInSecondPlace) {
    ExtractArguments a = ParseExtractArguments({"a.lzh"});
    EXPECT_EQ(a.archive, "a.lzh");
    EXPECT_FALSE(a.directory);
    EXPECT_TRUE(a.members.empty());

    ExtractArguments b = ParseExtractArguments({"a.lzh", "out/", "x", "sub/"});
    EXPECT_EQ(b.directory, "out/");
    EXPECT_EQ(b.members, (std::vector<std::string>{"x", "sub/"}));

    // "x" in second place has no slash, so it and everything after it are member names.
    ExtractArguments c = ParseExtractArguments({"a.lzh", "x", "*.txt"});
    EXPECT_FALSE(c.directory);
    EXPECT_EQ(c.members, (std::vector<std::string>{"x", "*.txt"}));

    EXPECT_THROW(ParseExtractArguments({}), CommandLineError);
}

TEST(ArchiveDirectory, IsTheFoldersPathWithItsSlash) {
    EXPECT_EQ(ArchiveDirectory("/a/b/c.lzh"), "/a/b/");
    // A bare file name yields "./", so extraction without a directory still has a folder ending in
    // '/'.
    EXPECT_EQ(ArchiveDirectory("c.lzh"), "./");
    EXPECT_EQ(ArchiveDirectory("/c.lzh"), "/");
}

}  // namespace
}  // namespace unlha32
