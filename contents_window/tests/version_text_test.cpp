/*
 * Checks LibraryVersionText and VersionMessage with Google Test. A parameter table feeds (version,
 * decimal point, expected text) triples into one test. Each case divides the version by 100 and
 * expects the shortest decimal form, written with the given point. A separate test splits the
 * whole message on CR LF and checks both blocks line by line.
 */
#include "contents_window/version_text.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace tavnix {
namespace {

struct VersionCase {
    std::int16_t version;
    const char *decimalPoint;
    const char *expected;
};

class LibraryVersionTable : public ::testing::TestWithParam<VersionCase> {};

TEST_P(LibraryVersionTable, ShortestDecimalForm) {
    const VersionCase &c = GetParam();
    EXPECT_EQ(LibraryVersionText(c.version, QString::fromUtf8(c.decimalPoint)),
              QString::fromUtf8(c.expected));
}

// The extremes of int16 are covered: 32767 gives 327.67 and -32768 gives -327,68. 150 drops its
// trailing zero to 1.5, and 100 drops the point entirely.
INSTANTIATE_TEST_SUITE_P(Cases, LibraryVersionTable,
                         ::testing::Values(VersionCase{147, ".", "1.47"},
                                           VersionCase{150, ".", "1.5"},
                                           VersionCase{100, ".", "1"},
                                           VersionCase{147, ",", "1,47"},
                                           VersionCase{100, ",", "1"},
                                           VersionCase{1, ".", "0.01"},
                                           VersionCase{0, ".", "0"},
                                           VersionCase{-150, ".", "-1.5"},
                                           VersionCase{32767, ".", "327.67"},
                                           VersionCase{-32768, ",", "-327,68"}));

TEST(VersionMessage, ProgramBlockThenLibraryBlock) {
    const QString text = VersionMessage(1, 0, 150, QStringLiteral("."));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 6);  // five lines, each ending in CR LF
    EXPECT_EQ(lines[0], QStringLiteral("TAVNIX Version 1.0"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("the TAVNIX developers")));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral("UNLHA32.DLL Version 1.5"));
    EXPECT_TRUE(lines[4].contains(QStringLiteral("the TAVNIX developers")));
    EXPECT_EQ(lines[5], QString());
    // Every line feed must follow a carriage return, so a bare LF anywhere in the message fails
    // the test.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
}

}  // namespace
}  // namespace tavnix
