// The icon file built from the pixel map: its two images, the PNG of the
// colour image, and the script that draws them.
#include "resources/tests/ico_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

namespace tavnix::test {
namespace {

// Throws instead of returning an empty array, so a missing file fails the test with its path
// rather than as a parse error.
QByteArray ReadFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// Entries are chosen by the directory's bit count, so the tests do not depend on the order of
// images in the file; the first match wins.
const IcoEntry &EntryWithBits(const IcoFile &ico, int bits) {
    for (const IcoEntry &e : ico.entries)
        if (e.bitCount == bits) return e;
    throw std::runtime_error("no image with " + std::to_string(bits) + " bits per pixel");
}

// ReadIco yields only alpha 0 for masked pixels or 255 from the palette, so opaque means drawn.
bool Opaque(QRgb pixel) { return qAlpha(pixel) == 255; }

TEST(IconFile, HoldsAMonochromeAndA16ColourImageOf32x32) {
    const IcoFile ico = ReadIco(ReadFile(TAVNIX_ICON_ICO));
    ASSERT_EQ(ico.entries.size(), 2);
    // A 1-bit image has a two-colour palette and a 4-bit image sixteen; for each, the directory's
    // colour count, the header's depth and the decoded palette size must all agree.
    const struct { int bits, colours; } expected[] = {{1, 2}, {4, 16}};
    for (const auto &want : expected) {
        SCOPED_TRACE(want.bits);
        const IcoEntry &e = EntryWithBits(ico, want.bits);
        EXPECT_EQ(e.width, 32);
        EXPECT_EQ(e.height, 32);
        EXPECT_EQ(e.planes, 1);
        EXPECT_EQ(e.colorCount, want.colours);
        EXPECT_EQ(e.headerBitCount, want.bits);
        EXPECT_EQ(e.palette.size(), want.colours);
        EXPECT_EQ(e.image.size(), QSize(32, 32));
    }
}

TEST(IconFile, ColourImageIsAYellowCabinetWithAWhiteBoxAtItsLowerRight) {
    const QImage image = EntryWithBits(ReadIco(ReadFile(TAVNIX_ICON_ICO)), 4).image;
    QMap<QRgb, int> count;
    int whiteLowerRight = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = image.pixel(x, y);
            if (!Opaque(p)) continue;
            ++count[p];
            // Counts white pixels from column 16 and row 20 to the lower right corner; at least 20
            // are required below.
            if (x >= 16 && y >= 20 && p == qRgb(255, 255, 255)) ++whiteLowerRight;
        }
    }
    // Black draws the outlines; the colour that fills most of the rest is the
    // cabinet's.
    const QRgb black = qRgb(0, 0, 0);
    // Starting from black and skipping it, the loop keeps the non-black colour with the highest
    // count; on a tie the colour earlier in key order stays, since the comparison is strict.
    QRgb mostUsed = black;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.key() != black && (mostUsed == black || it.value() > count.value(mostUsed))) mostUsed = it.key();
    EXPECT_EQ(mostUsed, qRgb(255, 255, 0)) << "the cabinet is yellow";
    EXPECT_GE(whiteLowerRight, 20) << "a white box in front of the lower right corner";
    // Each corner must be transparent, so the drawing does not fill the whole square.
    for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        EXPECT_FALSE(Opaque(image.pixel(corner))) << "the desktop shows around the drawing";
}

TEST(IconFile, MonochromeImageKeepsTheOutlineOverTheSameShape) {
    const IcoFile ico = ReadIco(ReadFile(TAVNIX_ICON_ICO));
    const QImage mono = EntryWithBits(ico, 1).image;
    const QImage colour = EntryWithBits(ico, 4).image;
    int black = 0, white = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb m = mono.pixel(x, y), c = colour.pixel(x, y);
            // Both images must have the same mask pixel for pixel; ASSERT stops at the first pixel
            // where they differ.
            ASSERT_EQ(Opaque(m), Opaque(c)) << "at " << x << "," << y;
            if (!Opaque(m)) continue;
            ASSERT_TRUE(m == qRgb(0, 0, 0) || m == qRgb(255, 255, 255));
            (m == qRgb(0, 0, 0) ? black : white)++;
            // Wherever the colour image is black, the monochrome one must be black too; other
            // colours may become either black or white.
            if (c == qRgb(0, 0, 0)) {
                EXPECT_EQ(m, qRgb(0, 0, 0)) << "outline at " << x << "," << y;
            }
        }
    }
    // More than 100 of each among the 1024 pixels rules out an image that is nearly all one
    // colour.
    EXPECT_GT(black, 100);
    EXPECT_GT(white, 100);
}

TEST(IconFile, PngIsTheColourImage) {
    const QImage colour = EntryWithBits(ReadIco(ReadFile(TAVNIX_ICON_ICO)), 4).image;
    QImage png(QStringLiteral(TAVNIX_ICON_PNG));
    ASSERT_FALSE(png.isNull());
    // Converted so that pixel() returns the same ARGB form as the decoded icon and the comparison
    // is exact.
    png = png.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(png.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = png.pixel(x, y), c = colour.pixel(x, y);
            // Transparent pixels are compared by alpha only, since a PNG may hold any colour under
            // alpha 0.
            if (!Opaque(c)) {
                EXPECT_EQ(qAlpha(p), 0) << "at " << x << "," << y;
            } else {
                EXPECT_EQ(p, c) << "at " << x << "," << y;
            }
        }
    }
}

TEST(IconFile, QtsOwnReaderFindsBothImages) {
    // Qt's ico plugin is not always installed, so its absence skips the test rather than failing
    // it.
    if (!QImageReader::supportedImageFormats().contains("ico"))
        GTEST_SKIP() << "Qt has no ICO reader on this machine";
    QImageReader reader(QStringLiteral(TAVNIX_ICON_ICO));
    EXPECT_EQ(reader.imageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        EXPECT_EQ(reader.read().size(), QSize(32, 32)) << reader.errorString().toStdString();
    }
}

struct ScriptRun {
    int exitCode;
    QString errors;
};

// Runs the interpreter named by TAVNIX_PYTHON on the icon script, passing the map, ICO and PNG
// paths as its arguments.
ScriptRun RunIconScript(const QString &map, const QString &ico, const QString &png) {
    QProcess process;
    process.start(QStringLiteral(TAVNIX_PYTHON),
                  {QStringLiteral(TAVNIX_ICON_SCRIPT), map, ico, png});
    // Waits up to 60 seconds; a hang or a process that never started makes waitForFinished return
    // false and the helper throw.
    if (!process.waitForFinished(60000)) throw std::runtime_error("the icon script did not finish");
    // Only standard error is kept, since the tests look for the script's fault messages there.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

TEST(IconScript, RerunGivesTheSameFiles) {
    QTemporaryDir dir;
    const QString ico = dir.filePath("a.ico"), png = dir.filePath("a.png");
    // The script writes into a temporary directory, leaving the files under test untouched; byte
    // equality then shows that the output is reproducible.
    const ScriptRun run = RunIconScript(QStringLiteral(TAVNIX_ICON_MAP), ico, png);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(ReadFile(ico), ReadFile(TAVNIX_ICON_ICO));
    EXPECT_EQ(ReadFile(png), ReadFile(TAVNIX_ICON_PNG));
}

TEST(IconScript, BrokenMapsAreRefusedWithTheirFault) {
    // A valid map is 32 rows of 32 letters, and each case below breaks one rule of it.
    const QString row = QString(32, QLatin1Char('K'));
    QStringList full;
    for (int i = 0; i < 32; ++i) full << row;
    QStringList longRow = full, badLetter = full;
    // Index 2 is "row 3" and index 4 is "row 5" in the expected faults, which count rows from one.
    longRow[2] += QLatin1Char('K');
    badLetter[4][7] = QLatin1Char('Z');
    const struct { const char *name; QStringList rows; const char *fault; } cases[] = {
        {"too few rows", full.mid(0, 31), "31 rows, expected 32"},
        {"a row too long", longRow, "row 3 has 33 pixels"},
        {"an unknown colour", badLetter, "row 5: unknown colour letter 'Z'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QFile map(dir.filePath("map.txt"));
        ASSERT_TRUE(map.open(QIODevice::WriteOnly));
        // Rows are joined by newlines with a final newline, as in a text file.
        map.write((c.rows.join('\n') + '\n').toUtf8());
        map.close();
        const ScriptRun run = RunIconScript(map.fileName(), dir.filePath("a.ico"), dir.filePath("a.png"));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.fault))) << run.errors.toStdString();
        // A refused map must leave no ICO file behind.
        EXPECT_FALSE(QFile::exists(dir.filePath("a.ico")));
    }
}

}  // namespace
}  // namespace tavnix::test
