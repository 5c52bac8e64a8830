#include "contents_window/listing_parser.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavnix {
namespace {

// The shape the library writes: header, separator, members, closing line,
// totals; every line ends in CR LF.
const QString TypicalListing = QStringLiteral(
    " PERMISSION  UID  GID    SIZE  RATIO     STAMP           NAME\r\n"
    "---------- ----------- ------- ------ ------------ ----------\r\n"
    "  zeta.txt        120    60  50.0% 2026-12-01 10:00 -lh5- 1A2B\r\n"
    "  alpha.txt        10    10 100.0% 2026-12-01 10:00 -lh0- 0C0D\r\n"
    "  日本語ﾌｧｲﾙ.txt    10    10 100.0% 2026-12-01 10:00 -lh0- 0C0D\r\n"
    "---------- ----------- ------- ------ ------------ ----------\r\n"
    "  Total 3 files\r\n");

struct ParseCase {
    const char *name;
    QString input;
    std::optional<QStringList> expected;  // nullopt: the list is left as it was
    QString remainder;                    // what is left of the text afterwards
};

class ListingParserTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ListingParserTable, ParsesAsTheWindowReadsIt) {
    const ParseCase &c = GetParam();
    QString text = c.input;
    const std::optional<QStringList> names = ParseListing(text);
    ASSERT_EQ(names.has_value(), c.expected.has_value());
    if (names) {
        EXPECT_EQ(*names, *c.expected);
    }
    EXPECT_EQ(text, c.remainder);
}

const QString L = QStringLiteral("\r\n");

INSTANTIATE_TEST_SUITE_P(
    Cases, ListingParserTable,
    ::testing::Values(
        ParseCase{"Typical", TypicalListing,
                  QStringList{"zeta.txt", "alpha.txt", "日本語ﾌｧｲﾙ.txt"},
                  QStringLiteral(" Total 3 files\r\n")},
        ParseCase{"Empty", QString(), std::nullopt, QString()},
        ParseCase{"NoLineFeed", QStringLiteral("---\r  a 1"), std::nullopt,
                  QStringLiteral("---\r  a 1")},
        // The first line is examined whole, so it alone can be the header; the
        // second line then loses its first character.
        ParseCase{"FirstLineIsSeparator", "---" + L + "Xname rest" + L + "---" + L,
                  QStringList{"name"}, QString()},
        ParseCase{"NoSeparator", "header" + L + "  a 1" + L + "  b 2" + L, QStringList{},
                  QString()},
        // Header skip that runs out of LFs: one more (empty) line is taken,
        // dropping one character.
        ParseCase{"SeparatorWithoutLineEnd", "header" + L + "X---", QStringList{},
                  QStringLiteral("--")},
        ParseCase{"NameAtLineStartLosesFirstCharacter", "---" + L + "abc def" + L + "---" + L,
                  QStringList{"bc"}, QString()},
        ParseCase{"NameAloneKeepsItsLineEnd", "---" + L + "  name" + L + "---" + L,
                  QStringList{"name\r\n"}, QString()},
        ParseCase{"SpacesOnlyLineGivesItsLineEnd", "---" + L + "    " + L + "---" + L,
                  QStringList{"\r\n"}, QString()},
        ParseCase{"EmptyLineGivesTheLineFeed", "---" + L + L + "  b 2" + L + "---" + L,
                  QStringList{"\n", "b"}, QString()},
        // After the dropped character the line begins with "-": the list ends
        // there, and "b" is never examined.
        ParseCase{"HyphenAfterDroppedCharacterEndsList",
                  "---" + L + " -x 1" + L + "  b 2" + L + "---" + L, QStringList{},
                  " b 2" + L + "---" + L},
        ParseCase{"WordBeginningWithHyphenIsPassedOver",
                  "---" + L + "   -x 1" + L + "  b 2" + L + "---" + L, QStringList{"b"},
                  QString()},
        ParseCase{"LastMemberWithoutClosingLineIsLost", "---" + L + "  a 1" + L + "  b 2" + L,
                  QStringList{"a"}, QString()},
        ParseCase{"LastMemberWithoutLineEndLosesTwo",
                  "---" + L + "  a 1" + L + "  b 2" + L + "  c 3", QStringList{"a"},
                  QStringLiteral(" c 3")},
        ParseCase{"EqualNamesKeepOutputOrder",
                  "---" + L + "  z 1" + L + "  a 1" + L + "  z 1" + L + "---" + L,
                  QStringList{"z", "a", "z"}, QString()},
        // Only code 32 separates; a tab and a full-width space are name characters.
        ParseCase{"OnlyBlankSeparates", "---" + L + "  a\tb\u3000c d" + L + "---" + L,
                  QStringList{"a\tb\u3000c"}, QString()},
        // The library shows a name's blanks as no-break spaces: one word.
        ParseCase{"NoBreakSpacesStayInTheName", "---" + L + "  file\u00A0with\u00A0blanks.txt 1" + L + "---" + L,
                  QStringList{"file\u00A0with\u00A0blanks.txt"}, QString()}),
    [](const ::testing::TestParamInfo<ParseCase> &test) { return std::string(test.param.name); });

// Long lists (the runner takes a long list whole from the library) parse the
// same way as short ones: positions are not limited to 16 bits.
TEST(ListingParser, ParsesListsLongerThanSixteenBitPositions) {
    QString text = "header" + L + "---------- -----" + L;
    QStringList expected;
    for (int i = 0; i < 5000; ++i) {
        const QString name = QStringLiteral("member-%1.txt").arg(i);
        expected.append(name);
        text += "  " + name + "     1234  50.0% 2026-12-01 10:00 -lh5- 1A2B" + L;
    }
    text += "---------- -----" + L + "  Total" + L;
    ASSERT_GT(text.size(), 200000);

    const std::optional<QStringList> names = ParseListing(text);
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, expected);
    EXPECT_EQ(text, " Total" + L);
}

}  // namespace
}  // namespace tavnix
