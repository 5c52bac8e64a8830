#!/usr/bin/env python3
"""Builds the application icon from its pixel map.

    make_icon.py tavnix_icon.txt tavnix.ico tavnix.png

The pixel map is the icon's one source: 32 rows of 32 letters, each letter a
colour of the standard 16-colour palette ('.' is transparent). From it come
the Windows icon file, with a 16-colour image and a monochrome image, and a
PNG of the colour image for the Linux desktop. Only the standard library is
used, and the output depends on nothing but the map, so anyone can rerun it.
"""
import struct
import sys
import zlib

SIZE = 32

# The standard 16-colour palette, in its usual index order.
PALETTE = [
    ('K', (0, 0, 0)),        # black
    ('r', (128, 0, 0)),      # dark red
    ('n', (0, 128, 0)),      # dark green
    ('y', (128, 128, 0)),    # dark yellow
    ('b', (0, 0, 128)),      # dark blue
    ('m', (128, 0, 128)),    # dark magenta
    ('c', (0, 128, 128)),    # dark cyan
    ('G', (192, 192, 192)),  # light grey
    ('g', (128, 128, 128)),  # grey
    ('R', (255, 0, 0)),      # red
    ('N', (0, 255, 0)),      # green
    ('Y', (255, 255, 0)),    # yellow
    ('B', (0, 0, 255)),      # blue
    ('M', (255, 0, 255)),    # magenta
    ('C', (0, 255, 255)),    # cyan
    ('W', (255, 255, 255)),  # white
]
INDEX = {letter: i for i, (letter, _) in enumerate(PALETTE)}
TRANSPARENT = '.'

# In the monochrome image a colour turns black only when it is really dark,
# so that outlines and handles stay black and shaded faces stay open.
MONO_DARKNESS = 100


class MapError(Exception):
    pass


def read_map(path):
    """The pixel map's rows, top row first; '#' lines are comments."""
    with open(path, encoding='utf-8') as f:
        rows = [line.rstrip('\r\n') for line in f if not line.startswith('#')]
    rows = [r for r in rows if r.strip()]
    if len(rows) != SIZE:
        raise MapError(f'{path}: {len(rows)} rows, expected {SIZE}')
    for n, row in enumerate(rows, 1):
        if len(row) != SIZE:
            raise MapError(f'{path}: row {n} has {len(row)} pixels, expected {SIZE}')
        for ch in row:
            if ch != TRANSPARENT and ch not in INDEX:
                raise MapError(f'{path}: row {n}: unknown colour letter {ch!r}')
    return rows


def is_dark(letter):
    r, g, b = PALETTE[INDEX[letter]][1]
    return 0.299 * r + 0.587 * g + 0.114 * b < MONO_DARKNESS


def pack_rows(rows, bpp, value):
    """A bottom-up bitmap of `bpp` bits per pixel, rows padded to 4 bytes."""
    stride = (SIZE * bpp + 31) // 32 * 4
    out = bytearray()
    for row in reversed(rows):
        bits = 0
        for ch in row:
            bits = (bits << bpp) | value(ch)
        line = bits.to_bytes(SIZE * bpp // 8, 'big')
        out += line + bytes(stride - len(line))
    return bytes(out)


def icon_image(rows, bpp, palette, value):
    """One icon image: header, palette, colour bitmap, transparency mask."""
    xor = pack_rows(rows, bpp, value)
    mask = pack_rows(rows, 1, lambda ch: 1 if ch == TRANSPARENT else 0)
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, 2 * SIZE, 1, bpp, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    return header + table + xor + mask


def ico_file(rows):
    colours = [rgb for _, rgb in PALETTE]
    # Transparent pixels are black under a set mask bit, as the format wants.
    colour = icon_image(rows, 4, colours,
                        lambda ch: 0 if ch == TRANSPARENT else INDEX[ch])
    mono = icon_image(rows, 1, [(0, 0, 0), (255, 255, 255)],
                      lambda ch: 0 if ch == TRANSPARENT or is_dark(ch) else 1)
    images = [(mono, 2, 1), (colour, 16, 4)]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for data, count, bpp in images:
        out += struct.pack('<BBBBHHII', SIZE, SIZE, count, 0, 1, bpp, len(data), offset)
        offset += len(data)
    return out + b''.join(data for data, _, _ in images)


def png_file(rows):
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data
                + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for ch in row:
            if ch == TRANSPARENT:
                raw += bytes(4)
            else:
                raw += bytes(PALETTE[INDEX[ch]][1]) + b'\xff'
    ihdr = struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr)
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def main(argv):
    if len(argv) != 4:
        print(f'usage: {argv[0]} PIXEL_MAP OUT.ico OUT.png', file=sys.stderr)
        return 2
    try:
        rows = read_map(argv[1])
    except (OSError, MapError) as e:
        print(f'make_icon: {e}', file=sys.stderr)
        return 1
    for path, data in ((argv[2], ico_file(rows)), (argv[3], png_file(rows))):
        with open(path, 'wb') as f:
            f.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
