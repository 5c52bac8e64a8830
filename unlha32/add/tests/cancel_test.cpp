// "A" stopped by the user while it packs: the archive stays byte for byte as
// it was, a new one is not made, and no temporary file is left.
#include <fstream>

#include <gtest/gtest.h>

#include "unlha32/test_support/pack_fixture.h"
#include "unlha32/add/add_command.h"
#include "unlha32/test_support/noise.h"
#include "unlha32/test_support/progress_probe.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32::test {
namespace {

TEST(AddCancel, LeavesTheArchiveAsItWasAndMakesNoNewOne) {
    TempDir dir;
    WriteFile(dir / "small.txt", "kept as it is");
    WriteFile(dir / "big.bin", Noise(1u << 20, 88172645463325252ull));
    ASSERT_EQ(Pack({dir / "old.lzh", dir / "small.txt"}, {}), 0);
    const std::string before = Slurp(dir / "old.lzh");

    for (const std::string &archive : {dir / "old.lzh", dir / "new.lzh"}) {
        SCOPED_TRACE(archive);
        // The stop comes at a known point, whatever the machine's speed: the
        // first report that names the big file, which the progress makes
        // before it takes the next file.
        ProgressProbe probe([](const ProgressReport &r) { return r.member == "big.bin"; });
        Progress progress(&probe, probe.Clock());
        CommandOutput out;
        const Result result = RunAddCommand({archive, dir / "big.bin", dir / "small.txt"}, {}, out, &progress);
        EXPECT_EQ(result, Result::kCancelled) << out.Text();
        EXPECT_NE(out.Text().find("中止しました。"), std::string::npos) << out.Text();
        EXPECT_EQ(probe.closed, 1);
    }
    EXPECT_EQ(Slurp(dir / "old.lzh"), before);
    EXPECT_FALSE(Exists(dir / "new.lzh"));
    EXPECT_EQ(TreeOf(dir.Path()), (std::vector<std::string>{"big.bin", "old.lzh", "small.txt"}));
}

}  // namespace
}  // namespace unlha32::test
