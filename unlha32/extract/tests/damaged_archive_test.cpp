// Archives damaged in the ways old media and cut downloads damage them: "L"
// and "E" read past the damage, every intact member comes out byte for byte,
// no damaged one leaves anything, and the output says what was skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "unlha32/base/result.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/files.h"
#include "unlha32/test_support/noise.h"
#include "unlha32/test_support/temp_dir.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32 {
namespace {

constexpr int kMembers = 8;
constexpr std::size_t kJunk = 777;

std::string NameOf(int i) { return "m" + std::to_string(i) + ".bin"; }
std::string DataOf(int i) { return test::Noise(2000 + 300 * static_cast<std::size_t>(i), 1000 + i); }

// The sound archive and where each of its members lies.
struct Sound {
    std::string bytes;
    std::vector<MemberHeader> members;
};

Sound SoundArchive(int level) {
    std::vector<test::TestMember> members;
    for (int i = 0; i < kMembers; ++i) members.push_back({.name = NameOf(i), .data = DataOf(i), .osId = 'M'});
    Sound sound;
    sound.bytes = test::BuildArchive(members, level);
    sound.members = test::ReadMembers(std::vector<std::uint8_t>(sound.bytes.begin(), sound.bytes.end()));
    return sound;
}

enum class Damage { HeaderChecksum, ZeroedHeader, SizeOverwritten, JunkBefore, Hole };

const char *NameOf(Damage d) {
    switch (d) {
        case Damage::HeaderChecksum: return "header checksum";
        case Damage::ZeroedHeader: return "zeroed header";
        case Damage::SizeOverwritten: return "size overwritten";
        case Damage::JunkBefore: return "777 bytes of junk before";
        case Damage::Hole: return "a hole from here to two members on";
    }
    return "";
}

// Damages member `k` of the archive; returns the members that stay intact.
std::set<int> Apply(Damage damage, int k, const Sound &sound, std::string &bytes) {
    const MemberHeader &m = sound.members[static_cast<std::size_t>(k)];
    std::set<int> intact;
    for (int i = 0; i < kMembers; ++i) intact.insert(i);
    switch (damage) {
        case Damage::HeaderChecksum:
            bytes[m.headerOffset + 15] ^= 0x5A;  // the time stamp: sizes stay sound
            intact.erase(k);
            break;
        case Damage::ZeroedHeader:
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(m.headerOffset),
                      bytes.begin() + static_cast<std::ptrdiff_t>(m.dataOffset), '\0');
            intact.erase(k);
            break;
        case Damage::SizeOverwritten:
            std::memcpy(&bytes[m.headerOffset + 7], "\x10\x27\x00\x00", 4);  // 10000
            intact.erase(k);
            break;
        case Damage::JunkBefore:
            bytes.insert(m.headerOffset, test::Noise(kJunk, 77));
            break;
        case Damage::Hole: {
            const MemberHeader &far = sound.members[static_cast<std::size_t>(k + 2)];
            const std::uint64_t from = m.dataOffset + m.compressedSize / 2;
            const std::uint64_t to = far.dataOffset + far.compressedSize / 2;
            bytes.erase(from, to - from);
            for (int i = k; i <= k + 2; ++i) intact.erase(i);
            break;
        }
    }
    return intact;
}

struct Where {
    const char *what;
    int member;
};

TEST(DamagedArchive, EveryIntactMemberComesOutAndNoDamagedOneLeavesAnything) {
    for (const int level : {0, 1, 2}) {
        const Sound sound = SoundArchive(level);
        for (const Damage damage : {Damage::HeaderChecksum, Damage::ZeroedHeader, Damage::SizeOverwritten,
                                    Damage::JunkBefore, Damage::Hole}) {
            const int last = damage == Damage::Hole ? kMembers - 3 : kMembers - 1;
            for (const Where where : {Where{"first", 0}, Where{"middle", 3}, Where{"last", last}}) {
                SCOPED_TRACE(std::string(NameOf(damage)) + " at the " + where.what + " member, level " +
                             std::to_string(level));
                std::string bytes = sound.bytes;
                const std::set<int> intact = Apply(damage, where.member, sound, bytes);
                test::TempDir dir;
                const std::string archive = dir.Write("a.lzh", bytes);

                const test::CommandResult list = test::Run("L " + archive);
                const std::vector<std::string> listed = test::ListedNames(list.output);
                for (const int i : intact) {
                    EXPECT_NE(std::find(listed.begin(), listed.end(), NameOf(i)), listed.end()) << NameOf(i);
                }

                const test::CommandResult extract = test::Run("E " + archive + " " + dir / "t/");
                std::vector<std::string> expected;
                for (const int i : intact) {
                    expected.push_back(NameOf(i));
                    EXPECT_EQ(test::Slurp(dir / ("t/" + NameOf(i))), DataOf(i)) << NameOf(i) << "\n" << extract.output;
                }
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(test::TreeOf(dir / "t"), expected) << extract.output;

                // Junk before the first member is a program's room to every
                // reader; anywhere else it is damage, and said to be.
                if (damage == Damage::JunkBefore && where.member == 0) continue;
                // Damage that no member follows is where the walk ends, and
                // is said as before.
                EXPECT_EQ(list.result, static_cast<int>(Result::kDamaged)) << list.output;
                EXPECT_EQ(extract.result, static_cast<int>(Result::kDamaged)) << extract.output;
                for (const std::string &output : {list.output, extract.output}) {
                    EXPECT_TRUE(output.find("損傷: ") != std::string::npos ||
                                output.find("書庫を最後まで読めません") != std::string::npos ||
                                output.find("エラー: ") != std::string::npos)
                        << output;
                }
            }
        }
    }
}

// The damage lines follow the member rows: the window reads every row
// between the separators as a member.
TEST(DamagedArchive, TheListSaysWhatWasSkippedAfterItsRows) {
    const Sound sound = SoundArchive(2);
    std::string bytes = sound.bytes;
    Apply(Damage::HeaderChecksum, 3, sound, bytes);
    Apply(Damage::JunkBefore, 6, sound, bytes);
    test::TempDir dir;
    const test::CommandResult list = test::Run("L " + dir.Write("a.lzh", bytes));
    const std::vector<std::string> listed = test::ListedNames(list.output);
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(kMembers - 1)) << list.output;
    const std::size_t totals = list.output.find("合計");
    const std::size_t named = list.output.find("損傷: ");
    ASSERT_NE(named, std::string::npos) << list.output;
    EXPECT_GT(named, totals) << list.output;
    EXPECT_NE(list.output.find("(" + NameOf(3) + ")"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find(std::to_string(kJunk) + " バイトを飛ばし"), std::string::npos) << list.output;
}

// Names select across the damage: the plan's walk and the extraction's read
// past it alike, so each name finds its own member.
TEST(DamagedArchive, NamesSelectMembersOnBothSidesOfTheDamage) {
    const Sound sound = SoundArchive(1);
    std::string bytes = sound.bytes;
    Apply(Damage::Hole, 2, sound, bytes);
    test::TempDir dir;
    const std::string archive = dir.Write("a.lzh", bytes);
    const test::CommandResult r = test::Run("E " + archive + " " + dir / "t/ m7.bin m1.bin m[3].bin");
    EXPECT_EQ(test::TreeOf(dir / "t"), (std::vector<std::string>{"m1.bin", "m7.bin"})) << r.output;
    EXPECT_EQ(test::Slurp(dir / "t/m7.bin"), DataOf(7));
    EXPECT_NE(r.output.find("m[3].bin : 書庫にこの名前のファイルはありません"), std::string::npos) << r.output;
    EXPECT_EQ(r.result, static_cast<int>(Result::kDamaged)) << r.output;
}

// "A" never rewrites what it cannot read whole.
TEST(DamagedArchive, PackingIntoADamagedArchiveIsRefusedAndLeavesItAsItWas) {
    const Sound sound = SoundArchive(2);
    std::string bytes = sound.bytes;
    Apply(Damage::ZeroedHeader, 2, sound, bytes);
    test::TempDir dir;
    const std::string archive = dir.Write("a.lzh", bytes);
    test::WriteFile(dir / "new.txt", "new");
    const test::CommandResult add = test::Run("A " + archive + " " + dir / "new.txt");
    EXPECT_NE(add.result, static_cast<int>(Result::kSuccess)) << add.output;
    EXPECT_EQ(test::Slurp(archive), bytes);
}

// An archive without damage, padded after its end as some writers pad it,
// reads as it always did: nothing is said about damage.
TEST(DamagedArchive, PaddingAfterTheEndIsNoDamage) {
    const Sound sound = SoundArchive(1);
    test::TempDir dir;
    const std::string archive = dir.Write("a.lzh", sound.bytes + std::string(300, '\x1A') + std::string(5, '\0'));
    const test::CommandResult list = test::Run("L " + archive);
    EXPECT_EQ(list.result, static_cast<int>(Result::kSuccess)) << list.output;
    EXPECT_EQ(list.output.find("損傷"), std::string::npos) << list.output;
}

}  // namespace
}  // namespace unlha32
