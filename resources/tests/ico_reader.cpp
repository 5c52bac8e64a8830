/*
 * Parses an icon file from raw bytes. ReadIco walks the 16-byte directory entries after the 6-byte
 * header, and DecodeImage turns each entry's BITMAPINFOHEADER, palette, colour bitmap and AND mask
 * into an ARGB32 QImage. Every byte is read through U8, U16 or U32, which throw when a read would
 * pass the end. A malformed file therefore ends in a std::runtime_error naming the fault, never in
 * an out-of-range read.
 */
#include "resources/tests/ico_reader.h"

#include <QtEndian>
#include <stdexcept>
#include <string>

namespace tavnix::test {

namespace {

quint16 U16(const QByteArray &d, qsizetype at) {
    // The bounds check comes first so that a truncated file throws before any byte beyond the
    // buffer is touched; qFromLittleEndian also copes with unaligned offsets.
    if (at < 0 || at + 2 > d.size()) throw std::runtime_error("icon file cut short");
    return qFromLittleEndian<quint16>(d.constData() + at);
}

quint32 U32(const QByteArray &d, qsizetype at) {
    if (at < 0 || at + 4 > d.size()) throw std::runtime_error("icon file cut short");
    return qFromLittleEndian<quint32>(d.constData() + at);
}

quint8 U8(const QByteArray &d, qsizetype at) {
    if (at < 0 || at + 1 > d.size()) throw std::runtime_error("icon file cut short");
    return static_cast<quint8>(d[at]);
}

// Reads pixel (x, y) of a bottom-up bitmap with `bpp` bits per pixel.
int PixelValue(const QByteArray &d, qsizetype bits, int stride, int height, int bpp, int x, int y) {
    // Bitmaps are stored bottom-up, so image row y is stored row height-1-y: for height 32, y=0
    // reads the last stored row.
    const qsizetype row = bits + qsizetype(height - 1 - y) * stride;
    const int bit = x * bpp;
    const int byte = U8(d, row + bit / 8);
    // Pixels are packed from the high bit down: with bpp 4 and x=1, bit is 4, the byte is 0 and
    // shift is 0, giving the low nibble.
    const int shift = 8 - bpp - bit % 8;
    return (byte >> shift) & ((1 << bpp) - 1);
}

void DecodeImage(const QByteArray &d, IcoEntry &e) {
    const qsizetype at = e.offset;
    if (U32(d, at) != 40) throw std::runtime_error("image header is not a BITMAPINFOHEADER");
    const int width = static_cast<qint32>(U32(d, at + 4));
    // The header height covers the colour bitmap and the mask stacked together, hence twice the
    // width for a square icon.
    const int doubledHeight = static_cast<qint32>(U32(d, at + 8));
    e.headerBitCount = U16(d, at + 14);
    if (U32(d, at + 16) != 0) throw std::runtime_error("compressed image");
    if (width <= 0 || doubledHeight != 2 * width)
        throw std::runtime_error("image height is not twice its width (colour bitmap and mask)");
    const int bpp = e.headerBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8) throw std::runtime_error("not a palette image");
    const int height = width;
    const int used = static_cast<int>(U32(d, at + 32));
    // A zero colours-used field means the full palette for the depth, for example 16 entries at 4
    // bits.
    const int colours = used ? used : (1 << bpp);
    qsizetype p = at + 40;
    for (int i = 0; i < colours; ++i, p += 4)
        e.palette << qRgb(U8(d, p + 2), U8(d, p + 1), U8(d, p));
    // Rows are padded to whole 32-bit words: 32 pixels take 16 bytes per row at 4 bpp and 4 bytes
    // at 1 bpp, which is also the mask's row size.
    const int stride = (width * bpp + 31) / 32 * 4;
    const int maskStride = (width + 31) / 32 * 4;
    // The mask follows the colour bitmap, and the two together must end exactly where the
    // directory's size says, so extra or missing bytes reject the image.
    const qsizetype mask = p + qsizetype(stride) * height;
    if (mask + qsizetype(maskStride) * height != at + qsizetype(e.size))
        throw std::runtime_error("image size in the directory does not match its bitmaps");
    e.image = QImage(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool transparent = PixelValue(d, mask, maskStride, height, 1, x, y);
            const int index = PixelValue(d, p, stride, height, bpp, x, y);
            // A colours-used count below the depth's range can leave indices without a palette
            // entry.
            if (index >= e.palette.size()) throw std::runtime_error("pixel outside the palette");
            e.image.setPixel(x, y, transparent ? qRgba(0, 0, 0, 0) : e.palette[index]);
        }
    }
}

}  // namespace

IcoFile ReadIco(const QByteArray &d) {
    if (U16(d, 0) != 0 || U16(d, 2) != 1) throw std::runtime_error("not an icon file");
    IcoFile file;
    const int count = U16(d, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 6 + 16 * i;
        IcoEntry e;
        // A zero width or height byte in the directory stands for 256.
        e.width = U8(d, at) ? U8(d, at) : 256;
        e.height = U8(d, at + 1) ? U8(d, at + 1) : 256;
        e.colorCount = U8(d, at + 2);
        e.planes = U16(d, at + 4);
        e.bitCount = U16(d, at + 6);
        e.size = U32(d, at + 8);
        e.offset = U32(d, at + 12);
        // The sum is taken in qsizetype so that two large 32-bit fields cannot wrap around and
        // pass the check.
        if (qsizetype(e.offset) + qsizetype(e.size) > d.size())
            throw std::runtime_error("image " + std::to_string(i) + " lies beyond the end of the file");
        DecodeImage(d, e);
        file.entries << e;
    }
    return file;
}

}  // namespace tavnix::test
