// The settings file's text: each setting read and written, and every kind of
// damage falling back to the defaults.
#include "unlha32/settings/settings_text.h"

#include <gtest/gtest.h>

#include <string>

namespace unlha32 {
namespace {

// Builds the defaults with one change applied, so each case states only what its line changes.
LibrarySettings With(void (*change)(LibrarySettings &)) {
    LibrarySettings settings;
    change(settings);
    return settings;
}

TEST(SettingsTextTest, DefaultsAreTheDocumentedOnes) {
    const LibrarySettings defaults;
    EXPECT_EQ(defaults.method, Method::Lh5);
    EXPECT_EQ(defaults.headerLevel, 2);
    EXPECT_EQ(defaults.nameCharset, NewNameCharset::ShiftJisWhereItFits);
    EXPECT_EQ(defaults.existingFiles, ExistingFileAction::Ask);
    EXPECT_TRUE(defaults.keepFolders);
    // Empty text reads no line and gives the defaults.
    EXPECT_EQ(ParseLibrarySettings(""), defaults);
}

struct ReadCase {
    const char *text;
    LibrarySettings expected;
};

class SettingsReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsReadTest, ReadsWhatTheLineSays) {
    EXPECT_EQ(ParseLibrarySettings(GetParam().text), GetParam().expected) << GetParam().text;
}

// Covers each name, alias spellings in other letter cases, blanks around '=' and the value, and
// "Stored" for -lh0-.
INSTANTIATE_TEST_SUITE_P(
    EachSettingAndSpelling, SettingsReadTest,
    ::testing::Values(
        ReadCase{"method=-lh6-", With([](LibrarySettings &s) { s.method = Method::Lh6; })},
        ReadCase{"method=-lh7-", With([](LibrarySettings &s) { s.method = Method::Lh7; })},
        ReadCase{"method=-lh0-", With([](LibrarySettings &s) { s.method = Method::Lh0; })},
        ReadCase{"method=Stored", With([](LibrarySettings &s) { s.method = Method::Lh0; })},
        ReadCase{"method = LH7 ", With([](LibrarySettings &s) { s.method = Method::Lh7; })},
        ReadCase{"header_level=0", With([](LibrarySettings &s) { s.headerLevel = 0; })},
        ReadCase{"header_level=1", With([](LibrarySettings &s) { s.headerLevel = 1; })},
        ReadCase{"compression=best", With([](LibrarySettings &s) { s.compression = Compression::Best; })},
        ReadCase{"compression = BEST", With([](LibrarySettings &s) { s.compression = Compression::Best; })},
        ReadCase{"name_charset=utf-8", With([](LibrarySettings &s) { s.nameCharset = NewNameCharset::Utf8; })},
        ReadCase{"name_charset=UTF8", With([](LibrarySettings &s) { s.nameCharset = NewNameCharset::Utf8; })},
        ReadCase{"archive_names=euc-jp", With([](LibrarySettings &s) { s.archiveNames = ArchiveNameCharset::EucJp; })},
        ReadCase{"archive_names=SJIS", With([](LibrarySettings &s) { s.archiveNames = ArchiveNameCharset::ShiftJis; })},
        ReadCase{"existing_files=overwrite",
                 With([](LibrarySettings &s) { s.existingFiles = ExistingFileAction::Overwrite; })},
        ReadCase{"existing_files=skip", With([](LibrarySettings &s) { s.existingFiles = ExistingFileAction::Skip; })},
        ReadCase{"existing_files=newer",
                 With([](LibrarySettings &s) { s.existingFiles = ExistingFileAction::OverwriteIfNewer; })},
        ReadCase{"keep_folders=no", With([](LibrarySettings &s) { s.keepFolders = false; })},
        ReadCase{"keep_folders=FALSE", With([](LibrarySettings &s) { s.keepFolders = false; })},
        ReadCase{"keep_folders=0", With([](LibrarySettings &s) { s.keepFolders = false; })},
        // The file as a Windows editor may leave it: byte order mark, CR LF.
        ReadCase{"\xEF\xBB\xBF# note\r\nheader_level=1\r\nkeep_folders=no\r\n",
                 With([](LibrarySettings &s) {
                     // The CR before each LF is trimmed away, and the byte order mark is dropped
                     // before the "# note" line is judged to be a comment.
                     s.headerLevel = 1;
                     s.keepFolders = false;
                 })},
        // The last readable line of a name wins; a damaged later one does not undo it.
        ReadCase{"method=-lh6-\nmethod=-lh7-", With([](LibrarySettings &s) { s.method = Method::Lh7; })},
        ReadCase{"method=-lh6-\nmethod=-lh9-", With([](LibrarySettings &s) { s.method = Method::Lh6; })}));

class SettingsDamageTest : public ::testing::TestWithParam<const char *> {};

TEST_P(SettingsDamageTest, DamagedTextGivesTheDefaults) {
    EXPECT_EQ(ParseLibrarySettings(GetParam()), LibrarySettings{}) << GetParam();
}

// Among these cases: a full-width digit, which ASCII case folding leaves unmatched; "euc-jp",
// which only archive_names accepts; "Method" with a capital letter, since names are exact; a
// method ID given to compression; and lines that are comments or sections.
INSTANTIATE_TEST_SUITE_P(
    ValuesOutOfRangeGarbageAndUnknownNames, SettingsDamageTest,
    ::testing::Values("method=-lh9-", "method=", "method=-lh5-x", "header_level=3", "header_level=-1",
                      "header_level=2.5", "header_level=１", "name_charset=euc-jp", "existing_files=always",
                      "keep_folders=maybe", "keep_folders", "Method=-lh7-", "compression=-lh7-",
                      "# method=-lh7-", "; keep_folders=no", "[keep_folders=no]", "=no", "\n\n\n   \n",
                      "\x01\x02\xff\xfe garbage \x80\n\x00\x00", "keep_folders=no=yes"));

// The s suffix keeps the embedded NUL bytes inside the std::string.
TEST(SettingsTextTest, DamagedLinesCostOnlyTheirOwnSetting) {
    using namespace std::string_literals;
    // Traced line by line: header_level=9 is refused, so it stays 2; the noise line has no '=';
    // "no\0" is three bytes and matches no spelling; "perhaps" is refused too, so keepFolders
    // stays true.
    const std::string text =
        "method=-lh7-\n"
        "header_level=9\n"
        "\xff\xfe\x00 noise\n"
        "existing_files=skip\n"
        "keep_folders=no\0\n"
        "keep_folders=perhaps\n"s;
    LibrarySettings expected;
    expected.method = Method::Lh7;
    expected.existingFiles = ExistingFileAction::Skip;
    EXPECT_EQ(ParseLibrarySettings(text), expected);
}

// Every combination of the seven fields, 4·3·2·4·2·2·4 = 1536 settings, must survive writing and
// reading back.
TEST(SettingsTextTest, WrittenTextReadsBackToTheSameSettings) {
    for (Method method : {Method::Lh5, Method::Lh6, Method::Lh7, Method::Lh0}) {
        for (int level : {0, 1, 2}) {
            for (NewNameCharset charset : {NewNameCharset::ShiftJisWhereItFits, NewNameCharset::Utf8}) {
                for (ExistingFileAction action : {ExistingFileAction::Ask, ExistingFileAction::Overwrite,
                                                  ExistingFileAction::Skip, ExistingFileAction::OverwriteIfNewer}) {
                    for (bool keep : {true, false}) {
                        for (Compression compression : {Compression::Default, Compression::Best}) {
                            for (ArchiveNameCharset names : {ArchiveNameCharset::Auto, ArchiveNameCharset::ShiftJis,
                                                             ArchiveNameCharset::Utf8, ArchiveNameCharset::EucJp}) {
                                // The braces follow the member order: method, headerLevel,
                                // nameCharset, existingFiles, keepFolders, compression,
                                // archiveNames.
                                const LibrarySettings settings{method, level, charset, action, keep, compression, names};
                                EXPECT_EQ(ParseLibrarySettings(SerializeLibrarySettings(settings)), settings);
                            }
                        }
                    }
                }
            }
        }
    }
}

// Each search has '\n' on both sides, so it matches a whole line. Each value must be written with
// the first spelling in its table, such as "shift_jis" rather than "sjis" and "normal" rather than
// "default".
TEST(SettingsTextTest, WrittenTextIsCommentedAndReadable) {
    LibrarySettings settings;
    settings.method = Method::Lh0;
    settings.keepFolders = false;
    const std::string text = SerializeLibrarySettings(settings);
    EXPECT_TRUE(text.starts_with("# ")) << text;
    EXPECT_NE(text.find("\nmethod=-lh0-\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nheader_level=2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nname_charset=shift_jis\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nexisting_files=ask\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nkeep_folders=no\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\ncompression=normal\n"), std::string::npos) << text;
}

// Level 7 has no spelling, so the writer puts down the default level 2 instead of a line that
// would be refused.
TEST(SettingsTextTest, AHeaderLevelNoHeaderHasIsWrittenAsTheDefault) {
    LibrarySettings settings;
    settings.headerLevel = 7;
    EXPECT_EQ(ParseLibrarySettings(SerializeLibrarySettings(settings)).headerLevel, 2);
}

// The method line writes InfoOf(...).id, so these IDs are the texts ReadMethod must accept back.
TEST(SettingsTextTest, MethodIdsAreTheHeaderIds) {
    EXPECT_EQ(InfoOf(Method::Lh5).id, "-lh5-");
    EXPECT_EQ(InfoOf(Method::Lh6).id, "-lh6-");
    EXPECT_EQ(InfoOf(Method::Lh7).id, "-lh7-");
    EXPECT_EQ(InfoOf(Method::Lh0).id, "-lh0-");
}

}  // namespace
}  // namespace unlha32
