// "E" stopped by the user while it works: what is done stays, the member in
// work leaves nothing, nothing after it is written, and the result says so.
#include <dirent.h>

#include <gtest/gtest.h>

#include "unlha32/base/result.h"
#include "unlha32/extract/extract_command.h"
#include "unlha32/test_support/progress_probe.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32 {
namespace {

using test::BuildArchive;
using test::TempDir;

TEST(ExtractCancel, StopsInTheMemberInWorkAndLeavesNothingPartial) {
    TempDir dir;
    const std::string big(120u << 20, 'c');  // long enough to be in work when the stop comes
    test::WriteFile(dir / "a.lzh", BuildArchive({{.name = "a.txt", .data = "first"},
                                                 {.name = "b.txt", .data = "second"},
                                                 {.name = "c big.bin", .data = big},
                                                 {.name = "d.txt", .data = "after"}}));
    // The stop comes as soon as the big member is the one in work: the
    // progress names it as it is, blank and all.
    test::ProgressProbe probe([](const ProgressReport &r) { return r.member == "c big.bin"; });
    Progress progress(&probe, probe.Clock());
    KeepExistingFiles prompt;
    CommandOutput out;
    const Result result = ExtractArchive({dir / "a.lzh", dir / "t/", {}}, prompt, out, {}, &progress);
    EXPECT_EQ(result, Result::kCancelled) << out.Text();
    EXPECT_NE(out.Text().find("中止しました。"), std::string::npos) << out.Text();
    EXPECT_EQ(probe.closed, 1) << "the window goes when the work ends";
    ASSERT_FALSE(probe.reports.empty());
    EXPECT_EQ(probe.reports.front().archive, dir / "a.lzh");

    // Only whole members are there, and no temporary file.
    for (const std::string &entry : test::TreeOf(dir / "t")) {
        EXPECT_TRUE(entry == "a.txt" || entry == "b.txt") << entry;
    }
    if (test::Exists(dir / "t/a.txt")) EXPECT_EQ(test::ReadFile(dir / "t/a.txt"), "first");
    if (test::Exists(dir / "t/b.txt")) EXPECT_EQ(test::ReadFile(dir / "t/b.txt"), "second");
}

}  // namespace
}  // namespace unlha32
