// "E" on names and members that other systems wrote: Windows Shift-JIS
// names under each locale, names the locale cannot hold, a Unix name with a
// backslash, and an OS/2 folder that carries data.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "unlha32/codec/crc16.h"
#include "unlha32/format/header_writer.h"
#include "unlha32/test_support/locale_guard.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/test_archive.h"

namespace unlha32 {
namespace {

using test::LocaleGuard;
using test::TempDir;
using Tree = std::vector<std::string>;

bool Contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// A member stored as it is, its header as this library writes it.
std::string Stored(MemberHeader h, const std::string &data, int level = 2) {
    h.method = "-lh0-";
    h.compressedSize = h.originalSize = data.size();
    h.crc = Crc16(0, reinterpret_cast<const std::uint8_t *>(data.data()), data.size());
    if (h.mtime == 0) h.mtime = 1600000000;
    const std::vector<std::uint8_t> header = BuildHeader(h, level);
    return std::string(header.begin(), header.end()) + data;
}

MemberHeader Named(const std::string &path, std::uint8_t osId) {
    MemberHeader h;
    h.path = path;
    h.osId = osId;
    return h;
}

// A Windows archive's ①～ (code page 932): CP932 bytes on disk under a
// Shift-JIS locale, the same characters in UTF-8 under a UTF-8 one.
TEST(ForeignNames, WindowsShiftJisUnderEachLocale) {
    struct Case {
        const char *locale;
        std::string onDisk;
    };
    for (const Case &c : {Case{"ja_JP.SJIS", "\x87\x40\x81\x60\x95\x5c.txt"}, Case{"C.UTF-8", "①～表.txt"}}) {
        SCOPED_TRACE(c.locale);
        LocaleGuard locale(c.locale);
        if (!locale.Ok()) {
            ADD_FAILURE() << c.locale << " is not installed (./run setup makes it)";
            continue;
        }
        TempDir dir;
        test::WriteFile(dir / "w.lzh", Stored(Named("\x87\x40\x81\x60\x95\x5c.txt", 'W'), "windows") + '\0');
        const test::CommandResult r = test::Run("E " + dir / "w.lzh" + " " + dir / "t/");
        EXPECT_EQ(r.result, 0) << r.output;
        EXPECT_EQ(test::TreeOf(dir / "t"), Tree{c.onDisk});
        EXPECT_EQ(test::ReadFile(dir / ("t/" + c.onDisk)), "windows");
    }
}

// A character that the locale's charset lacks: a readable substitute, a
// note with the code points, and a result that is not success.
TEST(ForeignNames, CharactersTheLocaleLacksGetSubstitutes) {
    LocaleGuard locale("ja_JP.SJIS");
    ASSERT_TRUE(locale.Ok()) << "ja_JP.SJIS is not installed (./run setup makes it)";
    TempDir dir;
    test::WriteFile(dir / "u.lzh", Stored(Named("日ㄅ😀.txt", 'U'), "u") + Stored(Named("plain.txt", 'U'), "p") + '\0');
    const test::CommandResult r = test::Run("E " + dir / "u.lzh" + " " + dir / "t/");
    EXPECT_EQ(r.result, 1) << r.output;
    EXPECT_EQ(test::TreeOf(dir / "t"), (Tree{"plain.txt", "\x93\xfa[U+3105][U+1F600].txt"}));
    EXPECT_TRUE(Contains(r.output, "U+3105 U+1F600")) << r.output;
    EXPECT_TRUE(Contains(r.output, "2 個のファイルを展開しました。うち 1 個は名前を変えました。")) << r.output;
}

TEST(ForeignNames, UnixNamesKeepTheirBackslash) {
    TempDir dir;
    test::WriteFile(dir / "b.lzh", Stored(Named("dir/back\\slash.txt", 'U'), "b") + '\0');
    const test::CommandResult r = test::Run("E " + dir / "b.lzh" + " " + dir / "t/");
    EXPECT_EQ(r.result, 0) << r.output;
    EXPECT_EQ(test::TreeOf(dir / "t"), (Tree{"dir/", "dir/back\\slash.txt"}));
}

// An OS/2 folder's extended attributes are its data: checked, then the
// folder is made and no file; data that fails its check fails the member.
TEST(ForeignNames, Os2FolderWithDataIsAFolder) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "sound");
        MemberHeader folder = Named("Folder", '2');
        folder.msdosAttributes = 0x10;
        std::string member = Stored(folder, "extended attributes", 0);
        if (damaged) member.back() ^= 1;
        TempDir dir;
        test::WriteFile(dir / "os2.lzh", member + Stored(Named("Folder/inside.txt", '2'), "i", 0) + '\0');
        const test::CommandResult r = test::Run("E " + dir / "os2.lzh" + " " + dir / "t/");
        EXPECT_EQ(r.result, damaged ? 1 : 0) << r.output;
        EXPECT_EQ(test::TreeOf(dir / "t"), (Tree{"Folder/", "Folder/inside.txt"}));
        if (damaged) {
            EXPECT_TRUE(Contains(r.output, "失敗: Folder : CRC")) << r.output;
        }
        struct stat st {};
        ASSERT_EQ(stat((dir / "t/Folder").c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
    }
}

}  // namespace
}  // namespace unlha32
