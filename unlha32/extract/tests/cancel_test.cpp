// "E" stopped by the user while it works: what is done stays, the member in
// work leaves nothing, nothing after it is written, and the result says so.
#include <dirent.h>

#include <map>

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
    const std::string big(1u << 20, 'c');
    test::WriteFile(dir / "a.lzh", BuildArchive({{.name = "a.txt", .data = "first"},
                                                 {.name = "b.txt", .data = "second"},
                                                 {.name = "c big.bin", .data = big},
                                                 {.name = "d.txt", .data = "after"}}));
    // The stop comes at a known point, whatever the machine's speed: the
    // first report that names the big member as the one in work, which the
    // progress makes before it takes the next member. The progress names it
    // as it is, blank and all.
    test::ProgressProbe probe([](const ProgressReport &r) { return r.member == "c big.bin"; });
    Progress progress(&probe, probe.Clock());
    KeepExistingFiles prompt;
    CommandOutput out;
    const Result result = ExtractArchive({dir / "a.lzh", dir / "t/", {}}, prompt, out, {}, &progress);
    EXPECT_EQ(result, Result::kCancelled) << out.Text();
    EXPECT_NE(out.Text().find("中止しました。"), std::string::npos) << out.Text();
    EXPECT_NE(out.Text().find("個は中止のため展開していません。"), std::string::npos) << out.Text();
    EXPECT_EQ(probe.closed, 1) << "the window goes when the work ends";
    ASSERT_FALSE(probe.reports.empty());
    EXPECT_EQ(probe.reports.front().archive, dir / "a.lzh");

    // Members are decoded side by side: each one begun is whole or absent,
    // by how far it came before the stop reached it. Nothing after the stop
    // is written, and no temporary file is left.
    const std::map<std::string, std::string> whole{{"a.txt", "first"}, {"b.txt", "second"}, {"c big.bin", big}};
    for (const std::string &entry : test::TreeOf(dir / "t")) {
        const auto member = whole.find(entry);
        ASSERT_NE(member, whole.end()) << entry << " should not be there";
        EXPECT_EQ(test::ReadFile(dir / ("t/" + entry)), member->second) << entry << " is not whole";
    }
}

}  // namespace
}  // namespace unlha32
