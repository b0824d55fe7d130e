#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes the fuzzer's seed corpus: one tiny valid bitmap of each header size, depth and compression.
# Usage: make_corpus.py [FOLDER]   (default: the corpus folder beside this file, as committed)
import os
import struct
import sys

BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS = 0, 1, 2, 3


def bmp(width, height, bpp, pixels, info=40, compression=BI_RGB, palette=(), masks=(), used=0):
    if info == 12:
        header = struct.pack('<IHHHH', 12, width, height, 1, bpp)
    else:
        header = struct.pack('<IiiHHIIiiII', info, width, height, 1, bpp, compression,
                             len(pixels), 2835, 2835, used, 0)
        if info > 40:
            header += b''.join(struct.pack('<I', m) for m in masks)
        header = header.ljust(info, b'\0')
    table = b''.join(struct.pack('<I', m) for m in masks) if info == 40 else b''
    entry = 3 if info == 12 else 4
    table += b''.join(bytes((b, g, r, 0))[:entry] for r, g, b in palette)
    offset = 14 + len(header) + len(table)
    return b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + header + table + pixels


two = [(200, 100, 50), (10, 20, 30)]
four = two + [(1, 2, 3), (250, 251, 252)]
rgb24 = bytes([255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0])
f565 = (0xf800, 0x07e0, 0x001f)
f888 = (0xff0000, 0x00ff00, 0x0000ff)

files = {
    'core_1bit.bmp': bmp(3, 2, 1, bytes([0xa0, 0, 0, 0, 0x60, 0, 0, 0]), info=12, palette=two),
    'core_24bit.bmp': bmp(2, 2, 24, rgb24, info=12),
    'info40_1bit.bmp': bmp(9, 1, 1, bytes([0x80, 0x80, 0, 0]), palette=two),
    'info40_4bit.bmp': bmp(3, 1, 4, bytes([0x12, 0x00, 0, 0]), palette=four[:3], used=3),
    'info40_8bit.bmp': bmp(3, 2, 8, bytes([0, 1, 2, 0, 3, 2, 1, 0]), palette=four, used=4),
    'info40_16bit.bmp': bmp(2, 1, 16, bytes([0xff, 0x7f, 0x20, 0x40])),
    'info40_16bit_fields.bmp': bmp(2, 1, 16, bytes([0, 0xf8, 0x0f, 0x04]),
                                   compression=BI_BITFIELDS, masks=f565),
    'info40_24bit.bmp': bmp(2, 2, 24, rgb24),
    'info40_24bit_topdown.bmp': bmp(2, -2, 24, rgb24),
    'info40_32bit.bmp': bmp(2, 1, 32, bytes([0x10, 0x20, 0x30, 0xff, 1, 2, 3, 0])),
    'info40_32bit_fields.bmp': bmp(1, 1, 32, bytes([0x10, 0x20, 0x30, 0]),
                                   compression=BI_BITFIELDS, masks=(0xff, 0xff00, 0xff0000)),
    'info40_rle8.bmp': bmp(4, 3, 8, bytes([0, 3, 2, 3, 1, 0, 1, 2, 0, 0, 0, 2, 1, 1, 2, 3, 0, 1]),
                           compression=BI_RLE8, palette=four, used=4),
    'info40_rle4.bmp': bmp(8, 1, 4, bytes([3, 0x12, 0, 5, 0x01, 0x21, 0x00, 0, 0, 1]),
                           compression=BI_RLE4, palette=four[:3], used=3),
    'info52_16bit_fields.bmp': bmp(2, 1, 16, bytes([0, 0xf8, 0x0f, 0x04]), info=52,
                                   compression=BI_BITFIELDS, masks=f565),
    'info56_32bit_fields.bmp': bmp(1, 1, 32, bytes([0x10, 0x20, 0x30, 0x80]), info=56,
                                   compression=BI_BITFIELDS, masks=f888 + (0xff000000,)),
    'info108_8bit.bmp': bmp(2, 1, 8, bytes([3, 2, 0, 0]), info=108, palette=four, used=4),
    'info124_24bit_topdown.bmp': bmp(2, -2, 24, rgb24, info=124),
    'info124_32bit_fields.bmp': bmp(1, -2, 32, bytes([0, 0, 0xf8, 0x3f, 0xff, 3, 0, 0]), info=124,
                                    compression=BI_BITFIELDS,
                                    masks=(0x3ff00000, 0x000ffc00, 0x000003ff)),
}

here = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), 'corpus')
os.makedirs(here, exist_ok=True)
for name, data in files.items():
    with open(os.path.join(here, name), 'wb') as f:
        f.write(data)
