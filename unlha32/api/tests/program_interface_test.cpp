// The library as a program linked against it meets it: the structured list,
// jobs that follow and stop a command, and output that does not fit.
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "unlha32/api/unlha32.h"
#include "unlha32/codec/crc16.h"
#include "unlha32/format/member_header.h"
#include "unlha32/test_support/files.h"
#include "unlha32/test_support/locale_guard.h"
#include "unlha32/test_support/temp_dir.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32 {
namespace {

// A member as a program keeps it after the callback returned.
struct Seen {
    std::string name;
    std::string rawName;
    std::string charset;
    // Starting at -1, type, level and osId never pass for a real value the callback did not set.
    int type = -1;
    std::string linkTarget;
    bool hasLink = false;
    uint64_t originalSize = 0;
    uint64_t packedSize = 0;
    std::string method;
    int64_t modified = 0, created = 0, accessed = 0;
    uint32_t timesStored = 0;
    uint32_t mode = 0;
    uint16_t crc = 0;
    int crcStored = 0;
    int crcChecked = 0;
    int level = -1;
    int osId = -1;
    std::string damage;
};

int Keep(void *context, const UnlhaMember *m) {
    auto &seen = *static_cast<std::vector<Seen> *>(context);
    Seen s;
    // The library's struct size must equal the size this test was compiled with.
    EXPECT_EQ(m->struct_size, sizeof(UnlhaMember));
    s.name = m->name;
    // The raw name is copied by its size, so each byte is kept, including any zero byte.
    s.rawName.assign(reinterpret_cast<const char *>(m->raw_name), m->raw_name_size);
    s.charset = m->name_charset;
    s.type = m->type;
    // link_target is copied only when it is not null; hasLink records which case it was.
    s.hasLink = m->link_target != nullptr;
    if (s.hasLink) s.linkTarget = m->link_target;
    s.originalSize = m->original_size;
    s.packedSize = m->packed_size;
    s.method = m->method;
    s.modified = m->modified;
    s.created = m->created;
    s.accessed = m->accessed;
    s.timesStored = m->times_stored;
    s.mode = m->mode;
    s.crc = m->crc;
    s.crcStored = m->crc_stored;
    s.crcChecked = m->crc_checked;
    s.level = m->header_level;
    s.osId = m->os_id;
    // A null damage stays an empty string, which the tests read as no damage.
    if (m->damage != nullptr) s.damage = m->damage;
    seen.push_back(s);
    // Returning 0 continues the walk; returning nonzero stops it with UNLHA32_CANCELLED, as a
    // later test shows.
    return 0;
}

struct Listing {
    int result = -1;
    std::vector<Seen> members;
    std::string output;
};

Listing List(const std::string &archive, uint32_t size = 1 << 16, uint32_t flags = 0) {
    Listing listing;
    std::vector<char> output(size);
    // The callback receives the vector inside the Listing as its context, so the members gather
    // there.
    listing.result = UnlhaListMembers(archive.c_str(), flags, Keep, &listing.members, output.data(), size);
    listing.output = output.data();
    return listing;
}

// Times are counted in steps of 100 ns: the 123456700 ns below become 1234567 steps.
constexpr int64_t kStepsPerSecond = 10'000'000;

uint16_t CrcOf(const std::string &data) {
    // A CRC-16 seeded with 0 over the data, which is compared with each member's stored CRC.
    return Crc16(0, reinterpret_cast<const std::uint8_t *>(data.data()), data.size());
}

class ProgramInterface : public ::testing::Test {
protected:
    void SetUp() override {
        // The user's settings stay out of it; names come as UTF-8.
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        // Names come as UTF-8 only if C.UTF-8 could be set.
        ASSERT_TRUE(locale_.Ok());
    }
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

    test::TempDir dir_;
    // Declared after dir_, so the locale is set after the temporary directory exists.
    test::LocaleGuard locale_{"C.UTF-8"};
};

TEST_F(ProgramInterface, ListGivesEachMembersHeaderWithItsNameExact) {
    // 日程表.txt in Shift-JIS, whose 表 ends in 0x5C; 会議.txt in EUC-JP from
    // an old Unix writer; a name with a control character, which the table
    // would make printable; a folder and a link.
    const std::string sjis = "\x93\xFA\x92\xF6\x95\x5C.txt";
    const std::string eucjp = "\xB2\xF1\xB5\xC4.txt";
    // Built as a header directly, so nanoseconds, creation and access times and the Unix mode can
    // be set.
    MemberHeader timed;
    timed.path = "times.txt";
    timed.osId = 'U';
    timed.mtime = 1700000000;
    timed.mtimeNanoseconds = 123456700;
    // 100 ns added to creation becomes one extra step.
    timed.created = PreciseTime{1600000000, 100};
    timed.accessed = PreciseTime{-86400, 0};  // a day before 1970
    // An octal Unix mode that is returned unchanged.
    timed.unixMode = 0100640;
    std::string archive = test::Member({.name = sjis, .data = "nittei", .level = 2, .osId = 'M', .codePage = 932}) +
                          test::Member({.name = eucjp, .data = "kaigi", .level = 1, .osId = 'U'}) +
                          test::Member({.name = "a\x01z", .data = "", .level = 2}) +
                          test::Member({.name = "docs", .directory = true, .level = 2}) +
                          test::Member({.name = "docs/link", .linkTarget = "../times.txt", .level = 2});
    const std::vector<std::uint8_t> stored = test::StoredMember(timed, "12345", 2);
    archive.append(stored.begin(), stored.end());
    archive += test::kEnd;
    const Listing listing = List(dir_.Write("a.lzh", archive));
    ASSERT_EQ(listing.result, UNLHA32_SUCCESS) << listing.output;
    // An archive without faults writes no text.
    EXPECT_EQ(listing.output, "");
    ASSERT_EQ(listing.members.size(), 6u);

    const Seen &nittei = listing.members[0];
    EXPECT_EQ(nittei.name, "日程表.txt");
    EXPECT_EQ(nittei.rawName, sjis);
    // The member written with code page 932 reports CP932; the second member, written with no code
    // page, reports EUC-JP.
    EXPECT_EQ(nittei.charset, "CP932");
    EXPECT_EQ(nittei.osId, 'M');
    EXPECT_EQ(nittei.level, 2);
    EXPECT_EQ(nittei.type, UNLHA32_MEMBER_FILE);
    EXPECT_EQ(nittei.originalSize, 6u);
    EXPECT_EQ(nittei.packedSize, 6u);
    EXPECT_EQ(nittei.method, "-lh0-");
    EXPECT_EQ(nittei.crcStored, 1);
    EXPECT_EQ(nittei.crc, CrcOf("nittei"));
    EXPECT_EQ(nittei.modified, int64_t{1262304000} * kStepsPerSecond);
    // This library's writer stores the modification time for all three.
    EXPECT_EQ(nittei.timesStored, UNLHA32_TIME_CREATED | UNLHA32_TIME_ACCESSED);
    EXPECT_EQ(nittei.created, nittei.modified);

    const Seen &kaigi = listing.members[1];
    EXPECT_EQ(kaigi.name, "会議.txt");
    EXPECT_EQ(kaigi.rawName, eucjp);
    EXPECT_EQ(kaigi.charset, "EUC-JP");
    EXPECT_EQ(kaigi.level, 1);

    EXPECT_EQ(listing.members[2].name, "a\x01z") << "exact, not made printable";
    EXPECT_EQ(listing.members[3].type, UNLHA32_MEMBER_FOLDER);
    EXPECT_EQ(listing.members[3].name, "docs");
    EXPECT_EQ(listing.members[4].type, UNLHA32_MEMBER_LINK);
    EXPECT_TRUE(listing.members[4].hasLink);
    EXPECT_EQ(listing.members[4].linkTarget, "../times.txt");
    EXPECT_FALSE(listing.members[0].hasLink);

    const Seen &times = listing.members[5];
    // Whole seconds times steps per second, plus the 1234567 steps from the nanoseconds.
    EXPECT_EQ(times.modified, int64_t{1700000000} * kStepsPerSecond + 1234567);
    EXPECT_EQ(times.timesStored, UNLHA32_TIME_CREATED | UNLHA32_TIME_ACCESSED);
    EXPECT_EQ(times.created, int64_t{1600000000} * kStepsPerSecond + 1);
    // A time before 1970 stays negative.
    EXPECT_EQ(times.accessed, int64_t{-86400} * kStepsPerSecond);
    EXPECT_EQ(times.mode, 0100640u);
    EXPECT_EQ(times.crc, CrcOf("12345"));
    for (const Seen &member : listing.members) EXPECT_EQ(member.damage, "") << member.name;
}

TEST_F(ProgramInterface, ListSaysWhereItReadPastDamageAndWhatDidNotFit) {
    const std::string first = test::Member({.name = "first.txt", .data = "1"});
    std::string second = test::Member({.name = "second.txt", .data = "2"});
    second[5] ^= 0x20;  // its method ID: the header's CRC no longer matches
    const std::string third = test::Member({.name = "third.txt", .data = "3"});
    const std::string path = dir_.Write("damaged.lzh", first + second + third + test::kEnd);

    const Listing listing = List(path);
    EXPECT_EQ(listing.result, UNLHA32_DAMAGED) << listing.output;
    // The member with the broken header is skipped. third.txt, the next one read, carries the note
    // about reading past the damage.
    ASSERT_EQ(listing.members.size(), 2u);
    EXPECT_EQ(listing.members[0].name, "first.txt");
    EXPECT_EQ(listing.members[0].damage, "");
    EXPECT_EQ(listing.members[1].name, "third.txt");
    EXPECT_NE(listing.members[1].damage.find("損傷"), std::string::npos) << listing.members[1].damage;
    // The same note appears in the text output.
    EXPECT_NE(listing.output.find(listing.members[1].damage), std::string::npos) << listing.output;

    // Four bytes hold none of the words: the walk ran once, its result and
    // the whole text are kept.
    const Listing cut = List(path, 4);
    EXPECT_EQ(cut.result, UNLHA32_OUTPUT_TOO_SMALL);
    // The callback still saw both members although none of the text fit.
    EXPECT_EQ(cut.members.size(), 2u);
    uint32_t needed = 0;
    EXPECT_EQ(UnlhaLastOutput(nullptr, 0, &needed), UNLHA32_OUTPUT_TOO_SMALL);
    // needed is the whole text from the 64 KiB run plus its terminator.
    EXPECT_EQ(needed, listing.output.size() + 1);
    std::vector<char> whole(needed);
    // The kept text comes with UNLHA32_DAMAGED, the walk's own result.
    EXPECT_EQ(UnlhaLastOutput(whole.data(), needed, &needed), UNLHA32_DAMAGED);
    EXPECT_EQ(std::string(whole.data()), listing.output);
}

TEST_F(ProgramInterface, ListStopsWhenTheCallbackSaysSoAndRefusesWhatIsNoArchive) {
    const std::string path =
        dir_.Write("three.lzh", test::BuildArchive({{.name = "a", .data = "a"}, {.name = "b", .data = "b"},
                                                    {.name = "c", .data = "c"}}));
    int calls = 0;
    char output[512];
    const auto stopAtSecond = [](void *context, const UnlhaMember *) -> int {
        // Returns 1 on the second call, which stops the walk.
        return ++*static_cast<int *>(context) == 2 ? 1 : 0;
    };
    EXPECT_EQ(UnlhaListMembers(path.c_str(), 0, stopAtSecond, &calls, output, sizeof output), UNLHA32_CANCELLED);
    // Exactly two calls: no member is delivered after the stop.
    EXPECT_EQ(calls, 2);

    struct Case {
        const char *archive;
        uint32_t flags;
        UNLHA32_MEMBER_CALLBACK callback;
        int result;
    };
    const std::string missing = dir_ / "missing.lzh";
    // A missing file with and without data checking, a null path, a null callback and an unknown
    // flag bit.
    for (const Case &c : {Case{missing.c_str(), 0, Keep, UNLHA32_CANNOT_OPEN},
                          Case{missing.c_str(), UNLHA32_LIST_CHECK_DATA, Keep, UNLHA32_CANNOT_OPEN},
                          Case{nullptr, 0, Keep, UNLHA32_BAD_COMMAND}, Case{path.c_str(), 0, nullptr, UNLHA32_BAD_COMMAND},
                          Case{path.c_str(), 0x80000000u, Keep, UNLHA32_BAD_COMMAND}}) {
        std::vector<Seen> seen;
        output[0] = '\0';
        EXPECT_EQ(UnlhaListMembers(c.archive, c.flags, c.callback, &seen, output, sizeof output), c.result) << output;
        // The callback never runs in any of these cases.
        EXPECT_TRUE(seen.empty());
        // Each case still writes an error line into output.
        EXPECT_NE(std::string(output).find("エラー: "), std::string::npos) << output;
    }
}

TEST_F(ProgramInterface, ListChecksEachFilesDataWhenAskedAndSaysWhichFailed) {
    const std::string good(5000, 'g');
    std::string bad = test::Member({.name = "bad.txt", .data = "0123456789"});
    bad[bad.size() - 3] ^= 0x01;  // a byte of its stored data: the CRC no longer matches
    const std::string path = dir_.Write(
        "data.lzh", test::Member({.name = "good.txt", .data = good}) + bad +
                        test::Member({.name = "dir", .directory = true}) +
                        test::Member({.name = "odd.txt", .data = "??", .method = "-lhx-"}) + test::kEnd);

    const Listing unchecked = List(path);
    // Without the flag, no member's data is read.
    EXPECT_EQ(unchecked.result, UNLHA32_SUCCESS) << "a list reads no data: " << unchecked.output;
    for (const Seen &member : unchecked.members) EXPECT_EQ(member.crcChecked, 0) << member.name;

    const Listing checked = List(path, 1 << 16, UNLHA32_LIST_CHECK_DATA);
    EXPECT_EQ(checked.result, UNLHA32_DAMAGED) << checked.output;
    ASSERT_EQ(checked.members.size(), 4u);
    // Only good.txt passes a data check.
    EXPECT_EQ(checked.members[0].crcChecked, 1);
    EXPECT_EQ(checked.members[0].damage, "");
    // bad.txt's check failed, so crcChecked stays 0 and damage names the CRC.
    EXPECT_EQ(checked.members[1].crcChecked, 0);
    EXPECT_NE(checked.members[1].damage.find("CRC"), std::string::npos) << checked.members[1].damage;
    EXPECT_NE(checked.output.find("損傷: bad.txt: "), std::string::npos) << checked.output;
    EXPECT_EQ(checked.members[2].crcChecked, 0) << "a folder has no data";
    // odd.txt uses -lhx-, a method the library cannot decode, so its data is not checked.
    EXPECT_EQ(checked.members[3].crcChecked, 0);
    EXPECT_EQ(checked.members[3].damage, "") << "a method this library lacks is no damage";
    EXPECT_NE(checked.output.find("odd.txt"), std::string::npos) << checked.output;
}

// A job whose progress callback holds the command at its first report until
// another thread has cancelled the job.
struct Handshake {
    std::mutex mutex;
    std::condition_variable changed;
    bool reported = false;
    bool cancelled = false;
    std::vector<UnlhaProgress> reports;
};

// Records each report and blocks until cancelled is set, then returns 0. The stop must therefore
// come from UnlhaJobCancel, not from the callback's result.
int HoldUntilCancelled(void *context, const UnlhaProgress *progress) {
    auto &h = *static_cast<Handshake *>(context);
    std::unique_lock lock(h.mutex);
    h.reports.push_back(*progress);
    h.reported = true;
    h.changed.notify_all();
    // wait releases the mutex while blocked, so the canceller can take it.
    h.changed.wait(lock, [&] { return h.cancelled; });
    return 0;
}

TEST_F(ProgramInterface, AJobCancelledFromAnotherThreadStopsTheExtractionLeavingNoPartOfAFile) {
    const std::string data(3 << 20, 'x');
    const std::string path = dir_.Write("big.lzh", test::BuildArchive({{.name = "big.bin", .data = data}}));
    Handshake handshake;
    UnlhaJob *job = UnlhaJobCreate(HoldUntilCancelled, &handshake);
    ASSERT_NE(job, nullptr);
    std::thread canceller([&] {
        std::unique_lock lock(handshake.mutex);
        handshake.changed.wait(lock, [&] { return handshake.reported; });
        // The job is cancelled while the command is held inside its first callback.
        UnlhaJobCancel(job);
        handshake.cancelled = true;
        handshake.changed.notify_all();
    });
    const std::string command = "E " + path + " " + dir_ / "out/";
    char output[4096];
    EXPECT_EQ(UnlhaRun(job, 0, command.c_str(), output, sizeof output), UNLHA32_CANCELLED) << output;
    canceller.join();
    UnlhaJobFree(job);
    ASSERT_FALSE(handshake.reports.empty());
    EXPECT_EQ(handshake.reports[0].struct_size, sizeof(UnlhaProgress));
    // The first report comes before any data is written: 0 of 3 MiB.
    EXPECT_EQ(handshake.reports[0].done_bytes, 0u);
    EXPECT_EQ(handshake.reports[0].total_bytes, data.size());
    // The cancelled extraction leaves nothing, not even a partial file.
    EXPECT_EQ(test::TreeOf(dir_ / "out"), std::vector<std::string>{}) << output;
}

TEST_F(ProgramInterface, AJobFollowsTheWorkToItsEndAndItsCallbackCanStopIt) {
    const std::string data(1 << 20, 'y');
    const std::string path = dir_.Write("one.lzh", test::BuildArchive({{.name = "one.bin", .data = data}}));
    struct Follow {
        std::vector<uint64_t> done;
        int stopAt;
    };
    const auto follow = [](void *context, const UnlhaProgress *progress) -> int {
        auto &f = *static_cast<Follow *>(context);
        f.done.push_back(progress->done_bytes);
        // With stopAt 0, nothing is ever stopped, since the count is at least 1 after the first
        // push.
        return static_cast<int>(f.done.size()) == f.stopAt ? 1 : 0;
    };
    char output[4096];

    Follow whole{{}, 0};
    UnlhaJob *job = UnlhaJobCreate(follow, &whole);
    const std::string all = "E " + path + " " + dir_ / "all/";
    EXPECT_EQ(UnlhaRun(job, 0, all.c_str(), output, sizeof output), UNLHA32_SUCCESS) << output;
    UnlhaJobFree(job);
    ASSERT_FALSE(whole.done.empty());
    // The first report is at 0 bytes.
    EXPECT_EQ(whole.done.front(), 0u);
    EXPECT_EQ(test::ReadFile(dir_ / "all/one.bin"), data);

    // stopAt 1 stops at the first report, before any data is written.
    Follow stop{{}, 1};
    job = UnlhaJobCreate(follow, &stop);
    const std::string stopped = "E " + path + " " + dir_ / "stopped/";
    EXPECT_EQ(UnlhaRun(job, 0, stopped.c_str(), output, sizeof output), UNLHA32_CANCELLED) << output;
    UnlhaJobFree(job);
    EXPECT_EQ(test::TreeOf(dir_ / "stopped"), std::vector<std::string>{});

    // Cancelled before it starts: nothing is done. A null job is Unlha.
    job = UnlhaJobCreate(nullptr, nullptr);
    UnlhaJobCancel(job);
    const std::string early = "E " + path + " " + dir_ / "early/";
    // A job cancelled before the run returns UNLHA32_CANCELLED without doing any work.
    EXPECT_EQ(UnlhaRun(job, 0, early.c_str(), output, sizeof output), UNLHA32_CANCELLED) << output;
    UnlhaJobFree(job);
    EXPECT_FALSE(test::ReadFile(dir_ / "early/one.bin").has_value());
    const std::string plain = "E " + path + " " + dir_ / "plain/";
    // A null job runs the command like Unlha, with no progress reports.
    EXPECT_EQ(UnlhaRun(nullptr, 0, plain.c_str(), output, sizeof output), UNLHA32_SUCCESS) << output;
    EXPECT_EQ(test::ReadFile(dir_ / "plain/one.bin"), data);
    // UnlhaJobFree and UnlhaJobCancel both accept null.
    UnlhaJobFree(nullptr);
    UnlhaJobCancel(nullptr);
}

// The values programs were built with: a 1.x library never changes them.
static_assert(UNLHA32_SUCCESS == 0 && UNLHA32_FAILED == 1 && UNLHA32_KEPT == 2 && UNLHA32_DAMAGED == 3 &&
              UNLHA32_CANNOT_OPEN == 4 && UNLHA32_CANCELLED == 5 && UNLHA32_BAD_COMMAND == 6 &&
              UNLHA32_OUTPUT_TOO_SMALL == 7);
// The member types as numbers programs compare with.
static_assert(UNLHA32_MEMBER_FILE == 0 && UNLHA32_MEMBER_FOLDER == 1 && UNLHA32_MEMBER_LINK == 2);
// Dialog modes and dialog results share values: 1 is both UNLHA32_DIALOG_GENERAL and
// UNLHA32_DIALOG_NO_DISPLAY.
static_assert(UNLHA32_DIALOG_GENERAL == 1 && UNLHA32_DIALOG_EXTRACT == 2 && UNLHA32_DIALOG_PACK == 3 &&
              UNLHA32_DIALOG_CLOSED == 0 && UNLHA32_DIALOG_NO_DISPLAY == 1 && UNLHA32_DIALOG_FAILED == 2);
// The time and list flags are bits a program combines.
static_assert(UNLHA32_TIME_CREATED == 1 && UNLHA32_TIME_ACCESSED == 2 && UNLHA32_LIST_CHECK_DATA == 1);

TEST(LibraryVersion, TheRunningLibraryIsTheHeadersVersion) {
    EXPECT_EQ(UnlhaVersionNumber(), static_cast<uint32_t>(UNLHA32_VERSION_NUMBER));
    // Major times 100 plus minor, so the 100 read through dlsym elsewhere is version 1.0.
    EXPECT_EQ(UnlhaGetVersion(), UNLHA32_VERSION_MAJOR * 100 + UNLHA32_VERSION_MINOR);
}

}  // namespace
}  // namespace unlha32
