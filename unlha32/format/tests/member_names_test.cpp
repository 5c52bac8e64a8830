// Member names between stored bytes and UTF-8, and MS-DOS time stamps.
#include <gtest/gtest.h>

#include "unlha32/format/dos_time.h"
#include "unlha32/format/member_names.h"
#include "unlha32/format/stored_path.h"

namespace unlha32 {
namespace {

// DecodeMemberText takes the header for its OS ID, level and code page; this helper fills only OS
// ID and level.
MemberHeader From(std::uint8_t osId, int level) {
    MemberHeader h;
    h.osId = osId;
    h.level = level;
    return h;
}

struct DecodeCase {
    const char *what;
    std::string raw;
    std::uint8_t osId;
    int level;
    std::string text;
};

TEST(DecodeMemberText, PicksTheCharsetFromTheOsIdAndTheBytes) {
    // The OS ID chooses the charsets tried: Unix names are tried as UTF-8, then as Shift-JIS or
    // EUC-JP by which reads as a name, MS-DOS names stay Shift-JIS, Amiga and Atari fall back to
    // Latin-1. Bytes that fit no charset become \x escapes, and a backslash in a decoded name is
    // changed, doubled or written as \x5C, so that no name reads like such an escape.
    const DecodeCase cases[] = {
        {"MS-DOS Shift-JIS", "\x93\xfa\x96\x7b/\x95\x5c.txt", 'M', 1, "日本/表.txt"},
        {"Windows Shift-JIS", "\x83\x65\x83\x58\x83\x67", 'W', 2, "テスト"},
        {"Human68K Shift-JIS", "\x83\x65", 'H', 2, "テ"},
        {"level 0 without OS ID", "\x93\xfa\x96\x7b", 0, 0, "日本"},
        {"Unix UTF-8", "日本/naïve.txt", 'U', 2, "日本/naïve.txt"},
        {"Unix, Shift-JIS bytes", "\x93\xfa\x96\x7b", 'U', 2, "日本"},
        // Unix writers before UTF-8 wrote EUC-JP.
        {"Unix EUC-JP", "\xc6\xfc\xcb\xdc\xb8\xec/\xa5\xd5\xa5\xa1\xa5\xa4\xa5\xeb.txt", 'U', 2, "日本語/ファイル.txt"},
        {"Unix EUC-JP at level 0", "\xa4\xb3\xa4\xf3\xa4\xcb\xa4\xc1\xa4\xcf", 'U', 0, "こんにちは"},
        // 示 is 0x8E 0xA6 in Shift-JIS, half-width ｦ in EUC-JP: only half-width
        // katakana is no Japanese name.
        {"Unix Shift-JIS led by 0x8E", "\x8e\xa6\x8e\xa6", 'U', 2, "示示"},
        // Bytes below 0xA0 are control codes in EUC-JP: no name's.
        {"Unix Shift-JIS with low trail bytes", "\x83\x8a\x83\x93\x83N", 'U', 0, "リンク"},
        {"MS-DOS EUC-JP bytes stay Shift-JIS", "\xa4\xb3", 'M', 2, "､ｳ"},
        {"Mac UTF-8", "café", 'm', 2, "café"},
        {"Mac Shift-JIS", "\x83\x65\x83\x58", 'm', 1, "テス"},
        {"Amiga Latin-1", "caf\xe9 \xfc", 'A', 1, "café ü"},
        {"Atari Latin-1", "\xc4rger\xff", 'a', 2, "Ärgerÿ"},
        {"Atari: valid Shift-JIS wins over Latin-1", "\xc4rger", 'a', 2, "ﾄrger"},
        {"plain ASCII anywhere", "dir/file.txt", 'M', 2, "dir/file.txt"},
        {"broken Shift-JIS from MS-DOS", "a\x80" "b\x81", 'M', 2, "a\\x80b\\x81"},
        {"neither UTF-8 nor Shift-JIS from Unix", "\xa0\xfd", 'U', 2, "\\xA0\\xFD"},
        {"a backslash beside broken bytes", std::string("a\\\x80"), 'M', 2, "a\\\\x80"},
        {"a backslash is a character of a Unix name", "back\\slash", 'U', 2, "back\\slash"},
        {"a backslash that reads like an escape", "a\\x80", 'U', 2, "a\\x5Cx80"},
    };
    for (const DecodeCase &c : cases) {
        EXPECT_EQ(DecodeMemberText(c.raw, From(c.osId, c.level)), c.text) << c.what;
    }
}

// Extended header 0x46 names the code page, over what the OS ID suggests.
TEST(DecodeMemberText, TheNamedCodePageDecides) {
    // A row where codePage, when set, is meant to decide the charset instead of the OS ID.
    struct Case {
        const char *what;
        std::string raw;
        std::uint8_t osId;
        std::optional<std::uint32_t> codePage;
        std::string text;
    };
    // 932 overrides the Unix OS ID and 65001 the MS-DOS one; 4242, which iconv has no converter
    // for, and no code page at all both fall back to the OS ID.
    const Case cases[] = {
        {"932 from Unix", "\x87\x40\x81\x60", 'U', 932, "①～"},
        {"65001 from MS-DOS", "①～", 'M', 65001, "①～"},
        {"65001 with a broken byte", "a\x93z", 'M', 65001, "a\\x93z"},
        {"1252 from MS-DOS", "caf\xe9 \x80", 'M', 1252, "café €"},
        {"936 (GBK)", "\xd6\xd0\xce\xc4", 'M', 936, "中文"},
        {"a code page iconv lacks: the OS ID decides", "\x83\x65", 'M', 4242, "テ"},
        {"none: the OS ID decides", "\x83\x65", 'M', std::nullopt, "テ"},
    };
    for (const Case &c : cases) {
        MemberHeader h = From(c.osId, 2);
        h.codePage = c.codePage;
        EXPECT_EQ(DecodeMemberText(c.raw, h), c.text) << c.what;
    }
}

// Escaping must keep names apart: different bytes decode differently, an escaped byte never
// matches the literal text of its escape, and the same bytes always decode the same.
TEST(DecodeMemberText, UndecodableNamesStayDistinct) {
    const MemberHeader h = From('M', 2);
    EXPECT_NE(DecodeMemberText("\x80", h), DecodeMemberText("\x81", h));
    EXPECT_NE(DecodeMemberText("a\x80", h), DecodeMemberText("a\\x80", h));
    EXPECT_EQ(DecodeMemberText("\x80", h), DecodeMemberText("\x80", h));
}

TEST(EncodeMemberName, ShiftJisWhereEveryCharacterHasOneElseUtf8) {
    // One UTF-8 name with the bytes and OS ID EncodeMemberName must give.
    struct Case {
        std::string utf8;
        std::string bytes;
        std::uint8_t osId;
        std::string readBack;  // as Windows shows the stored name
    };
    // Names that Shift-JIS can hold get kShiftJisNameOsId, and the rest stay UTF-8 under 'U',
    // including "¥100" and the invalid "bad\xff".
    const Case cases[] = {
        {"dir/plain.txt", "dir/plain.txt", kShiftJisNameOsId, "dir/plain.txt"},
        {"日本語/テスト.txt", "\x93\xfa\x96\x7b\x8c\xea/\x83\x65\x83\x58\x83\x67.txt", kShiftJisNameOsId,
         "日本語/テスト.txt"},
        {"表示①", "\x95\x5c\x8e\xa6\x87\x40", kShiftJisNameOsId, "表示①"},
        {"naïve✓.txt", "naïve✓.txt", 'U', "naïve✓.txt"},
        // The JIS X 0208 characters that Linux types and 932 codes as its
        // own: stored under 932's code, read back as Windows gives them.
        {"波〜", "\x94\x67\x81\x60", kShiftJisNameOsId, "波～"},
        {"‖−¢£¬—―", "\x81\x61\x81\x7c\x81\x91\x81\x92\x81\xca\x81\x5c\x81\x5c", kShiftJisNameOsId, "∥－￠￡￢――"},
        // 932 takes the yen sign to 0x5C, which reads back as '\\'.
        {"¥100", "¥100", 'U', "¥100"},
        {"bad\xff", "bad\xff", 'U', ""},
    };
    for (const Case &c : cases) {
        const EncodedName e = EncodeMemberName(c.utf8);
        EXPECT_EQ(e.bytes, c.bytes) << c.utf8;
        EXPECT_EQ(e.osId, c.osId) << c.utf8;
        // An empty readBack skips the round trip, used for the invalid UTF-8 row.
        if (!c.readBack.empty()) {
            MemberHeader h = From(e.osId, 2);
            EXPECT_EQ(DecodeMemberText(e.bytes, h), c.readBack) << "reads back";
        }
    }
}

TEST(NormalizeStoredName, SeparatorsAndLinksRespectDoubleByteCharacters) {
    struct Case {
        const char *what;
        std::string stored;
        StoredNameRules rules;
        bool lhd;
        std::string path;
        std::optional<std::string> target;
    };
    // Rule sets by OS ID, level and code page; 950 makes the name be read as Big5.
    const StoredNameRules dos0{0, 0, std::nullopt};
    const StoredNameRules dos1{'M', 1, std::nullopt};
    const StoredNameRules dos2{'M', 2, std::nullopt};
    const StoredNameRules unix2{'U', 2, std::nullopt, false};
    const StoredNameRules big5{'M', 2, 950};
    // Backslashes, and 0xFF in Unix names, become '/'. A 0x5C or '|' inside a double-byte
    // character is kept, a Unix level-2 name keeps its backslash while the 'U' level-0 rules still
    // split on it, and '|' splits off a link target only when the lhd flag is set.
    const Case cases[] = {
        {"DOS separators", "a\\b\\c.txt", dos0, false, "a/b/c.txt", std::nullopt},
        {"0xFF separators", "a\xff" "b\xff" "c", unix2, false, "a/b/c", std::nullopt},
        {"0x5C inside a Shift-JIS character", "\x95\x5c\\x", dos0, false, "\x95\x5c/x", std::nullopt},
        {"0x5C in a Unix name is a character", "a\xff" "back\\slash", unix2, false, "a/back\\slash", std::nullopt},
        {"0x5C where separators are backslashes", "a\\b", StoredNameRules{'U', 0, std::nullopt}, false, "a/b", std::nullopt},
        {"0x5C inside a Big5 character", "\xa5\x5c\\x", big5, false, "\xa5\x5c/x", std::nullopt},
        {"directory loses its trailing separators", "a\\b\\", dos1, true, "a/b", std::nullopt},
        {"symbolic link", "dir/link|../target", unix2, true, "dir/link", "../target"},
        {"'|' inside a Shift-JIS character", "\x83\x7c|t", dos2, true, "\x83\x7c", "t"},
        {"'|' in a file name is no link", "a|b", unix2, false, "a|b", std::nullopt},
    };
    for (const Case &c : cases) {
        // c.lhd is passed for both flag parameters.
        const StoredPath p = NormalizeStoredName(c.stored, c.rules, c.lhd, c.lhd);
        EXPECT_EQ(p.path, c.path) << c.what;
        EXPECT_EQ(p.linkTarget, c.target) << c.what;
    }
}

// DOS stamps are in local time, so each test runs with TZ fixed at JST-9, nine hours ahead of UTC
// under the POSIX sign convention.
class DosTime : public ::testing::Test {
protected:
    void SetUp() override {
        // The old TZ is kept, or its absence recorded as nullopt, so TearDown can put the
        // environment back.
        const char *tz = std::getenv("TZ");
        saved_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "JST-9", 1);
        // tzset makes the C library read the new TZ before any conversion.
        tzset();
    }
    void TearDown() override {
        if (saved_) setenv("TZ", saved_->c_str(), 1); else unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> saved_;
};

TEST_F(DosTime, ReadsAndWritesLocalTime) {
    // 2010-01-01 09:00:00 in Japan is 00:00:00 UTC.
    const std::uint32_t stamp = (30u << 9 | 1u << 5 | 1u) << 16 | (9u << 11);
    // The date half is (2010 - 1980) << 9 | month 1 << 5 | day 1, and the time half is hour 9 <<
    // 11; 09:00 JST is 1262304000, 2010-01-01 00:00 UTC.
    EXPECT_EQ(DosTimeToUnix(stamp), 1262304000);
    EXPECT_EQ(UnixToDosTime(1262304000), stamp);
    // DOS stamps count seconds in twos, so 1262304001 gives the same stamp as 1262304000.
    EXPECT_EQ(UnixToDosTime(1262304001), stamp) << "odd seconds round down";
    // 1700000000 is even, so it survives the round trip exactly.
    EXPECT_EQ(DosTimeToUnix(UnixToDosTime(1700000000)), 1700000000);
}

TEST_F(DosTime, ClampsWhatTheStampCannotHold) {
    // Times before 1980 clamp to the earliest stamp: year offset 0, month 1, day 1, 00:00:00.
    EXPECT_EQ(UnixToDosTime(0), (1u << 5 | 1u) << 16) << "before 1980";
    EXPECT_EQ(UnixToDosTime(-5), (1u << 5 | 1u) << 16);
    // The year field is the top 7 bits, so 127, year 2107, is the most it holds.
    EXPECT_EQ(UnixToDosTime(4500000000) >> 25, 127u) << "after 2107";
    // A stamp whose date half is 0 has no valid date and reads as 0.
    EXPECT_EQ(DosTimeToUnix(0x00001234), 0) << "no date";
}

}  // namespace
}  // namespace unlha32
