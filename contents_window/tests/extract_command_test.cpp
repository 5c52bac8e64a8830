#include "contents_window/extract_command.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavnix {
namespace {

struct ExtractCase {
    const char *name;
    QString commandLine;
    QList<ListEntry> entries;
    std::optional<QString> expected;  // nullopt: no command runs
    QChar separator = u'/';
};

class ExtractCommandTable : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractCommandTable, BuildsTheCommand) {
    const ExtractCase &c = GetParam();
    EXPECT_EQ(ExtractCommand(c.commandLine, c.entries, c.separator), c.expected);
}

const QList<ListEntry> ABC{{"a.txt", false}, {"b.txt", false}, {"c.txt", false}};

QList<ListEntry> Selecting(QList<ListEntry> entries, std::initializer_list<int> indices) {
    for (int i : indices) entries[i].selected = true;
    return entries;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractCommandTable,
    ::testing::Values(
        ExtractCase{"NoEntries", "L /home/u/a.lzh", {}, std::nullopt},
        // Two blanks before the directory; no names: the library extracts all.
        ExtractCase{"NoneSelected", "L /home/u/a.lzh", ABC,
                    QStringLiteral("E /home/u/a.lzh  /home/u/")},
        ExtractCase{"SelectedInListOrder", "L /home/u/a.lzh", Selecting(ABC, {2, 0}),
                    QStringLiteral("E /home/u/a.lzh  /home/u/ a.txt c.txt")},
        // An archive in the current folder: its folder is "./", never left
        // out, so that no selected name can become the target folder.
        ExtractCase{"NoSeparator", "L a.lzh", Selecting(ABC, {1}),
                    QStringLiteral("E a.lzh ./ b.txt")},
        ExtractCase{"NameEndingInSeparatorIsNeverTheFolder", "L photos.lzh",
                    QList<ListEntry>{{"/home/victim/.config/autostart/", true}, {"a.txt", true}},
                    QStringLiteral("E photos.lzh ./ /home/victim/.config/autostart/ a.txt")},
        ExtractCase{"QuotedPathGetsQuotedDirectory", "L \"/home/u/my dir/a.lzh\"",
                    Selecting(ABC, {0}),
                    QStringLiteral("E \"/home/u/my dir/a.lzh\"  \"/home/u/my dir/\" a.txt")},
        ExtractCase{"QuotedPathWithoutSeparator", "L \"my a.lzh\"", Selecting(ABC, {0}),
                    QStringLiteral("E \"my a.lzh\" ./ a.txt")},
        // Quotes in the path are doubled inside its quotes; the folder keeps them.
        ExtractCase{"DoubledQuotesInThePath", "L \"/u/say \"\"hi\"\"/a\"\" \"\"b.lzh\"", Selecting(ABC, {0}),
                    QStringLiteral("E \"/u/say \"\"hi\"\"/a\"\" \"\"b.lzh\"  \"/u/say \"\"hi\"\"/\" a.txt")},
        ExtractCase{"BareVerb", "L", Selecting(ABC, {0, 1}), QStringLiteral("E ./ a.txt b.txt")},
        ExtractCase{"EntryWithLineEnd", "L /x/a.lzh", QList<ListEntry>{{"name\r\n", true}},
                    QStringLiteral("E /x/a.lzh  /x/ name\r\n")},
        ExtractCase{"JapaneseNames", "L /書庫/a.lzh", QList<ListEntry>{{"日本語.txt", true}},
                    QStringLiteral("E /書庫/a.lzh  /書庫/ 日本語.txt")},
        // Windows paths cut back to the backslash, as there.
        ExtractCase{"BackslashSeparator", "L C:\\dir\\a.lzh", Selecting(ABC, {0}),
                    QStringLiteral("E C:\\dir\\a.lzh  C:\\dir\\ a.txt"), u'\\'},
        // Here a backslash is an ordinary character of a name.
        ExtractCase{"BackslashIsNoSeparatorHere", "L /x/a\\b.lzh", Selecting(ABC, {0}),
                    QStringLiteral("E /x/a\\b.lzh  /x/ a.txt")}),
    [](const ::testing::TestParamInfo<ExtractCase> &test) { return std::string(test.param.name); });

TEST(ExtractCommand, SeparatorIsThePlatformsOwn) {
#ifdef _WIN32
    EXPECT_EQ(PathSeparator, QChar(u'\\'));
#else
    EXPECT_EQ(PathSeparator, QChar(u'/'));
#endif
}

}  // namespace
}  // namespace tavnix
