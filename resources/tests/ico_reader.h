// A small reader of Windows icon files for the tests: the directory, and each
// image decoded from its own bitmap, without Qt's image plugins.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

namespace tavnix::test {

struct IcoEntry {
    int width = 0;        // from the directory; 0 there means 256
    int height = 0;
    int colorCount = 0;   // palette size named by the directory, 0 for none
    int planes = 0;
    int bitCount = 0;     // bits per pixel named by the directory
    quint32 size = 0;
    quint32 offset = 0;
    int headerBitCount = 0;  // bits per pixel in the image's own header
    QVector<QRgb> palette;
    QImage image;            // ARGB32, transparent where the mask is set
};

struct IcoFile {
    QVector<IcoEntry> entries;
};

// Throws std::runtime_error with a readable reason when the file is not a
// well-formed icon file with uncompressed palette images.
IcoFile ReadIco(const QByteArray &data);

}  // namespace tavnix::test
