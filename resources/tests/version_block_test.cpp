// The version block (a Windows resource script configured at build time) and
// the version numbers that the program shows: one source for both.
#include "resources/version.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

namespace tavnix {
namespace {

QString ResourceScript() {
    QFile file(QStringLiteral(TAVNIX_RESOURCE_SCRIPT));
    // EXPECT instead of ASSERT because the function returns a value; an unreadable script is
    // reported and the text is then empty, so every capture shows as missing.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << TAVNIX_RESOURCE_SCRIPT;
    return QString::fromUtf8(file.readAll());
}

QString Captured(const QString &text, const QString &pattern) {
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    // A visible placeholder instead of an empty string, so a failed match reads plainly in the
    // failure message.
    return m.hasMatch() ? m.captured(1) : QStringLiteral("(missing)");
}

TEST(VersionBlock, FixedPartIsTheProgramsVersionForA32BitWindowsApplication) {
    const QString rc = ResourceScript();
    const QString numbers = QStringLiteral("%1,%2,%3,%4")
        .arg(TavnixVersionMajor).arg(TavnixVersionMinor).arg(TavnixVersionPatch).arg(TavnixVersionBuild);
    EXPECT_EQ(numbers, QStringLiteral("1,0,0,1"));
    // The leading newline anchors each keyword at the start of a line, so only the statement
    // itself matches, not the word inside another line.
    EXPECT_EQ(Captured(rc, QStringLiteral("\\n\\s*FILEVERSION\\s+([0-9,]+)")), numbers);
    EXPECT_EQ(Captured(rc, QStringLiteral("\\n\\s*PRODUCTVERSION\\s+([0-9,]+)")), numbers);
    EXPECT_EQ(Captured(rc, QStringLiteral("\\n\\s*FILETYPE\\s+(\\S+)")), QStringLiteral("VFT_APP"));
    EXPECT_EQ(Captured(rc, QStringLiteral("\\n\\s*FILEOS\\s+(\\S+)")), QStringLiteral("VOS__WINDOWS32"));
}

TEST(VersionBlock, OneJapaneseStringTableWithTheProgramsStrings) {
    const QString rc = ResourceScript();
    // Exactly one StringFileInfo block; the next pattern reads the name of the first block inside
    // it.
    EXPECT_EQ(rc.count(QStringLiteral("BLOCK \"StringFileInfo\"")), 1);
    EXPECT_EQ(Captured(rc, QStringLiteral("BLOCK \"StringFileInfo\"\\s+BEGIN\\s+BLOCK \"(\\w+)\"")),
              QStringLiteral("041104B0"));  // Japanese, Unicode (code page 1200)
    EXPECT_EQ(Captured(rc, QStringLiteral("VALUE \"Translation\",\\s*([^\\n]+)")).simplified(),
              QStringLiteral("0x0411, 1200"));

    QMap<QString, QString> values;
    // Collects every VALUE with a quoted string; a key seen twice keeps its last value, and
    // Translation is not collected because its value is unquoted.
    QRegularExpression value(QStringLiteral("VALUE \"(\\w+)\",\\s*\"([^\"]*)\""));
    for (auto it = value.globalMatch(rc); it.hasNext();) {
        const auto m = it.next();
        values[m.captured(1)] = m.captured(2);
    }
    const QMap<QString, QString> expected{
        {"Comments", QStringLiteral("TAVNIXのﾌﾙｾｯﾄはまだｻﾎﾟｰﾄされません")},
        {"ProductName", "TAVNIX"},
        {"FileVersion", "1.00.0001"},
        {"ProductVersion", "1.00.0001"},
        {"InternalName", "TAVNIX"},
        {"OriginalFilename", "TAVNIX.exe"},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(values.value(it.key()), it.value()) << it.key().toStdString();
    // FileVersion must also equal the program's version text, tying the string table to the same
    // source as the numbers.
    EXPECT_EQ(values.value("FileVersion"), QString::fromLatin1(TavnixVersionText));
    // These two are only required to be non-blank, whatever they say.
    for (const char *filled : {"CompanyName", "LegalCopyright"})
        EXPECT_FALSE(values.value(filled).trimmed().isEmpty()) << filled;
}

TEST(VersionBlock, NamesTheIconFile) {
    // The icon statement with resource number 1 at the start of a line; its path must be the
    // build's icon file and must exist.
    const QString icon = Captured(ResourceScript(), QStringLiteral("\\n1 ICON \"([^\"]+)\""));
    EXPECT_EQ(icon, QStringLiteral(TAVNIX_ICON_ICO));
    EXPECT_TRUE(QFileInfo::exists(icon));
}

}  // namespace
}  // namespace tavnix
