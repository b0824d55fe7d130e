// SPDX-License-Identifier: MIT
// Tests of the bitmap reader's decoding: valid files of every header, depth and compression
// decode to known pixels, and every malformed file gives its one message, in the documented order
// of checks, from memory and from a file alike.
#include "tests/toolkit/bmpbuilder.h"
#include "toolkit/images/bitmap.h"
#include "toolkit/images/error.h"

#include <QTest>

// Feeds hand-built bitmap files to DecodeBitmap() and LoadBitmapFile() and compares the pixels, or
// the error text, with values worked out by hand. Qt Test runs a slot once for every row that its
// _data partner adds, and QFETCH picks the row's values by column name. Errors pass through
// ErrorOf(), which turns a thrown EError into its message and success into "(no error)", so both
// outcomes compare as strings. The same bytes go through memory and through a temporary file,
// since both ways must give one result. Rows share no state and may be added in any order.
class TestBitmap : public QObject
{
    Q_OBJECT

  private slots:
    void decodes_data();
    void decodes();
    void rejects_data();
    void rejects();
    void emptyInputIsEmptyImage();
    void rleStreamSpeaksForItsPixels_data();
    void rleStreamSpeaksForItsPixels();
    void fileAndMemoryAgree_data();
    void fileAndMemoryAgree();
};

// Rows name only the TBmp fields that differ from its default, a 2 x 2 24-bit image, so a row that
// gives no height has two rows of pixels. Expected pixels are listed top row first, while the
// bytes of a bottom-up file start with the bottom row.
void TestBitmap::decodes_data()
{
    // Valid() streams its values in the order and with the types of these four columns; a change
    // here must be made there too.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<QRgb>>("pixels");

    const std::vector<QRgb> ramp = Ramp(), four = {C0, C1, C2, C3};
    // The default bytes hold blue, green and then red, white. Bottom-up, the second pair is the
    // top row; with a negative height the same bytes are read from the top down.
    const QList<QRgb> upright = {Red, White, Blue, Green}, flipped = {Blue, Green, Red, White};
    // Little-endian words 0xf800 and 0x040f. The second has no red, green 32 of 63 and blue 15 of
    // 31, which scale to 129.5 and 123.4 and round to 130 and 123.
    const QByteArray fields565 = Bytes({0x00, 0xf8, 0x0f, 0x04});

    Valid("40 24-bit bottom-up", {}, upright);
    Valid("40 24-bit top-down", {.height = -2}, flipped);
    // The highest bit is the leftmost pixel: 0xa0 starts 101, the bottom row C1 C0 C1, and 0x60
    // starts 011, the top row C0 C1 C1. Each row is padded to four bytes.
    Valid("12 1-bit triples",
          {.infoSize = 12,
           .width = 3,
           .bpp = 1,
           .palette = {C0, C1},
           .pixels = Bytes({0xa0, 0, 0, 0, 0x60, 0, 0, 0})},
          {C0, C1, C1, C1, C0, C1});
    Valid("12 24-bit", {.infoSize = 12}, upright);
    // The ninth pixel is the top bit of the second byte, so this row fails if a width that is no
    // multiple of eight is rounded down.
    Valid("40 1-bit nine wide",
          {.width = 9,
           .height = 1,
           .bpp = 1,
           .palette = {C0, C1},
           .pixels = Bytes({0x80, 0x80, 0, 0})},
          {C1, C0, C0, C0, C0, C0, C0, C0, C1});
    // The high nibble comes first: 0x1f is 1 then 15, and of 0x30 only the 3 is a pixel.
    Valid("40 4-bit",
          {.width = 3, .height = 1, .bpp = 4, .palette = ramp, .pixels = Bytes({0x1f, 0x30, 0, 0})},
          {ramp[1], ramp[15], ramp[3]});
    // clrUsed shortens the table to 4 entries, 16 bytes, and the pixels follow at once. A reader
    // that took 256 entries would run past the end of the file.
    Valid("40 8-bit short palette",
          {.width = 3,
           .bpp = 8,
           .clrUsed = 4,
           .palette = four,
           .pixels = Bytes({0, 1, 2, 0, 3, 2, 1, 0})},
          {C3, C2, C1, C0, C1, C2});
    // Index 5 has no entry in a table of two, and gives black instead of an error.
    Valid("index past palette is black",
          {.height = 1, .bpp = 8, .clrUsed = 2, .palette = {C0, C1}, .pixels = Bytes({5, 1, 0, 0})},
          {Black, C1});
    // 5-bit 16 and 6-bit 32 scale to 131.6 and 129.5, rounded to 132 and 130.
    Valid("40 16-bit 5-5-5", {.height = 1, .bpp = 16, .pixels = Bytes({0xff, 0x7f, 0x20, 0x40})},
          {White, qRgb(132, 8, 0)});
    // The three masks are 12 bytes between the 40-byte header and the pixels, so the pixel offset
    // has to count them. The next row has the same masks inside a longer header and must give the
    // same colours.
    Valid("40 16-bit fields after header",
          {.height = 1,
           .bpp = 16,
           .compression = BI_BITFIELDS,
           .masks = {0xf800, 0x07e0, 0x001f},
           .pixels = fields565},
          {Red, qRgb(0, 130, 123)});
    Valid("52 16-bit fields in header",
          {.infoSize = 52,
           .height = 1,
           .bpp = 16,
           .compression = BI_BITFIELDS,
           .masks = {0xf800, 0x07e0, 0x001f},
           .pixels = fields565},
          {Red, qRgb(0, 130, 123)});
    // The fourth byte is 0xff in one pixel and 0 in the other, and neither value may reach the
    // result.
    Valid("40 32-bit BGRX",
          {.height = 1, .bpp = 32, .pixels = Bytes({0x10, 0x20, 0x30, 0xff, 1, 2, 3, 0})},
          {qRgb(0x30, 0x20, 0x10), qRgb(3, 2, 1)});
    // The masks decide the channels, not the byte order: the word is 0x00302010, and the red mask
    // 0x0000ff takes 0x10 from it.
    Valid("40 32-bit fields red low",
          {.width = 1,
           .height = 1,
           .bpp = 32,
           .compression = BI_BITFIELDS,
           .masks = {0x0000ff, 0x00ff00, 0xff0000},
           .pixels = Bytes({0x10, 0x20, 0x30, 0})},
          {qRgb(0x10, 0x20, 0x30)});
    // The fourth mask covers the byte 0x80, yet the expected colour is the plain one: alpha
    // neither blends nor darkens it.
    Valid("56 32-bit fields with alpha",
          {.infoSize = 56,
           .width = 1,
           .height = 1,
           .bpp = 32,
           .compression = BI_BITFIELDS,
           .masks = {0xff0000, 0x00ff00, 0x0000ff, 0xff000000},
           .pixels = Bytes({0x10, 0x20, 0x30, 0x80})},
          {qRgb(0x30, 0x20, 0x10)});
    // The palette is found by the header's own size, here 108 bytes, not at a fixed 40.
    Valid("108 8-bit",
          {.infoSize = 108,
           .height = 1,
           .bpp = 8,
           .clrUsed = 4,
           .palette = four,
           .pixels = Bytes({3, 2, 0, 0})},
          {C3, C2});
    // 10-bit fields: 1023 and 512 scale to 255 and 128.
    Valid("124 32-bit 10-bit fields top-down",
          {.infoSize = 124,
           .width = 1,
           .height = -2,
           .bpp = 32,
           .compression = BI_BITFIELDS,
           .masks = {0x3ff00000, 0x000ffc00, 0x000003ff},
           .pixels = Bytes({0x00, 0x00, 0xf8, 0x3f, 0xff, 0x03, 0x00, 0x00})},
          {qRgb(255, 128, 0), Blue});
    // The header beyond its first 40 bytes is all zeros here, masks included; at 24 bits without
    // bit fields that is no error.
    Valid("124 24-bit top-down", {.infoSize = 124, .height = -2}, flipped);
    // Bottom row: absolute 2, 3, 1 (padded), then a run of one 2; line end; delta (1, 1) skips the
    // middle row; a run of two 3s in the top row; end of bitmap.
    Valid("RLE8",
          {.width = 4,
           .height = 3,
           .bpp = 8,
           .compression = BI_RLE8,
           .clrUsed = 4,
           .palette = four,
           .pixels = Bytes({0, 3, 2, 3, 1, 0, 1, 2, 0, 0, 0, 2, 1, 1, 2, 3, 0, 1})},
          {Black, C3, C3, Black, Black, Black, Black, Black, C2, C3, C1, C2});
    // A run of three alternating nibbles, then an absolute run of five: three bytes and a pad.
    Valid("RLE4",
          {.width = 8,
           .height = 1,
           .bpp = 4,
           .compression = BI_RLE4,
           .palette = ramp,
           .pixels = Bytes({3, 0x12, 0, 5, 0x45, 0x67, 0x80, 0, 0, 1})},
          {ramp[1], ramp[2], ramp[1], ramp[4], ramp[5], ramp[6], ramp[7], ramp[8]});
    // Runs that pass the row's end are clipped there, and the cursor stays at the row's end.
    const TBmp rle8{.width = 3,
                    .height = 1,
                    .bpp = 8,
                    .compression = BI_RLE8,
                    .clrUsed = 2,
                    .palette = {C0, C1}};
    const TBmp rle4{.width = 3,
                    .height = 1,
                    .bpp = 4,
                    .compression = BI_RLE4,
                    .clrUsed = 2,
                    .palette = {C0, C1}};
    // A run of four in a row of three: the fourth pixel is lost and does not wrap into another
    // row.
    Valid("RLE8 run past the row is clipped", With(rle8, Bytes({4, 1, 0, 1})), {C1, C1, C1});
    // Two of C0, then a run of three of which one fits, then a run that starts at the row's end
    // and writes nothing.
    Valid("RLE8 runs after a clipped one are dropped", With(rle8, Bytes({2, 0, 3, 1, 2, 0, 0, 1})),
          {C0, C0, C1});
    // All four index bytes are consumed though only three are drawn; otherwise the fourth would be
    // taken for the start of the next code.
    Valid("RLE8 absolute run past the row is clipped", With(rle8, Bytes({0, 4, 1, 0, 1, 0, 0, 1})),
          {C1, C0, C1});
    // Filling a row does not move the cursor up; the line end does. The pixels right of the single
    // C0 are never written and stay black.
    Valid("RLE8 clipped row, then the next row",
          With(With(rle8, Bytes({4, 1, 0, 0, 1, 0, 0, 1})), 3, 2), {C0, Black, Black, C1, C1, C1});
    // The clipped run leaves the cursor at column 3, equal to the width, and a delta of (0, 1)
    // from there is allowed. Counted on to column 4, the cursor would lie outside the row.
    Valid("RLE8 delta from a clipped run's end",
          With(With(rle8, Bytes({4, 1, 0, 2, 0, 1, 0, 1})), 3, 2),
          {Black, Black, Black, C1, C1, C1});
    // The nibbles of 0x10 alternate as 1, 0, 1, 0, 1, and the first three are kept.
    Valid("RLE4 run past the row is clipped", With(rle4, Bytes({5, 0x10, 0, 1})), {C1, C0, C1});
    // Five nibbles take three bytes, and a pad byte makes that even. Both the clipped nibbles and
    // the pad must be passed over to reach the end mark.
    Valid("RLE4 absolute run past the row is clipped",
          With(rle4, Bytes({0, 5, 0x01, 0x10, 0x10, 0, 0, 1})), {C0, C1, C1});
    // Headers take 14 + 40 bytes; the offset adds three filler bytes of 9, which would show as a
    // grey pixel if the offset were ignored.
    Valid(
        "offset past the table is honoured",
        {.height = 1, .offBits = 54 + 3, .pixels = Bytes({9, 9, 9, 0xff, 0, 0, 0, 0xff, 0, 0, 0})},
        {Blue, Green});
    // The zero is written into the file as it stands, because Build() computes an offset only when
    // none is given.
    Valid("offset 0 means after the palette",
          {.height = 1,
           .bpp = 8,
           .clrUsed = 2,
           .palette = {C0, C1},
           .offBits = 0,
           .pixels = Bytes({1, 0, 0, 0})},
          {C1, C0});
    // Written by ImageMagick 6.9.11-60: convert -size 5x3 xc:white -fill red -draw "point 0,0"
    // -fill blue -draw "point 4,2" -fill green -draw "point 2,1" -type Palette -compress RLE
    // BMP3:tiny.bmp. Each row is encoded 8 pixels long, its padding included.
    const QByteArray imageMagick =
        QByteArray::fromHex("424d52040000000000003604000028000000050000000300000001000800010000"
                            "001c00000000000000000000000001000000010000"
                            "0000ff0000800000ff000000ffffff00") +
        QByteArray(1008, '\0') +
        QByteArray::fromHex("04030102030000000203010102030300000001000403030000000001");
    // The file's palette holds 0x80 for this green, so the constant Green, with 255, would not
    // match. In each row the last run is three of index 0, which is red: it starts at column 5 of
    // 5 and must vanish entirely.
    const QRgb green = qRgb(0, 128, 0);
    QTest::addRow("ImageMagick RLE8 over the row padding")
        << imageMagick << 5 << 3
        << QList<QRgb>{Red,   White, White, White, White, White, White, green,
                       White, White, White, White, White, White, Blue};
}

void TestBitmap::decodes()
{
    QFETCH(QByteArray, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<QRgb>, pixels);

    TImage image;
    // An EError would leave image empty; comparing the message first makes the failure name the
    // reader's own reason.
    const QString error = ErrorOf([&] { image = DecodeBitmap(file); });
    QCOMPARE(error, QStringLiteral("(no error)"));
    // The format is the same for every depth, so callers need not deal with palettes or 16-bit
    // pixels.
    QCOMPARE(image.Image().format(), QImage::Format_RGB32);
    QCOMPARE(image.Width(), width);
    QCOMPARE(image.Height(), height);
    QCOMPARE(Names(image), Names(pixels));

    TImage loaded;
    // The file goes the same way through LoadBitmapFile(). QCOMPARE leaves the function on a
    // mismatch, so the images are compared only after a load that succeeded.
    QCOMPARE(ErrorOfFile(file, &loaded), QStringLiteral("(no error)"));
    QCOMPARE(loaded.Image(), image.Image());
}

// NotValid is for bytes that were read and are wrong, ReadError for bytes that are not there.
// Where a file has both faults, the expected message fixes which check comes first, so moving a
// check in the reader can break rows here.
void TestBitmap::rejects_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    // 14 + 40 + 16 = 70 bytes, with no palette.
    const QByteArray whole = TBmp{}.Build();
    // A file header of 14 bytes, a core header of 12 and a palette of two triples, 6 bytes, so the
    // pixels start at 32.
    const QByteArray core = TBmp{.infoSize = 12, .bpp = 1, .palette = {C0, C1}}.Build();

    QTest::addRow("signature BA") << TBmp{.signature = "BA"}.Build() << NotValid;
    // Two bytes are enough to judge the signature; with one byte there is nothing to judge yet,
    // and the next row expects ReadError.
    QTest::addRow("two bytes not BM") << QByteArray("XY") << NotValid;
    QTest::addRow("one byte") << QByteArray("B") << ReadError;
    QTest::addRow("just BM") << QByteArray("BM") << ReadError;
    QTest::addRow("cut in file header") << whole.left(10) << ReadError;
    QTest::addRow("cut in info size") << whole.left(16) << ReadError;
    QTest::addRow("cut in info header") << whole.left(30) << ReadError;
    QTest::addRow("cut in core header") << core.left(20) << ReadError;
    QTest::addRow("info size 64") << TBmp{.infoSize = 64}.Build() << NotValid;
    // The 20 bytes hold the size field and two more, so the size must be refused before the rest
    // of the header is asked for.
    QTest::addRow("info size 64 checked before the cut")
        << TBmp{.infoSize = 64}.Build().left(20) << NotValid;
    // Cuts the second of the three masks in half.
    QTest::addRow("cut in masks") << Fields16({0xf800, 0x07e0, 0x001f}).left(14 + 40 + 6)
                                  << ReadError;
    QTest::addRow("cut in palette") << Indexed8().Build().left(14 + 40 + 5) << ReadError;
    QTest::addRow("cut in core palette") << core.left(14 + 12 + 4) << ReadError;
    // The missing byte is only padding of the last row, yet it counts as part of the pixel data.
    QTest::addRow("cut in pixel data") << whole.left(whole.size() - 1) << ReadError;
    QTest::addRow("width 0") << TBmp{.width = 0}.Build() << NotValid;
    QTest::addRow("width -1") << TBmp{.width = -1}.Build() << NotValid;
    QTest::addRow("height 0") << TBmp{.height = 0}.Build() << NotValid;
    QTest::addRow("core height 0") << TBmp{.infoSize = 12, .height = 0}.Build() << NotValid;
    // A side may be 16384 pixels at most; the row at 128 MiB below shows that 16384 itself passes.
    QTest::addRow("width 16385") << TBmp{.width = 16385, .height = 1}.Build() << NotValid;
    QTest::addRow("height -16385") << TBmp{.width = 1, .height = -16385}.Build() << NotValid;
    // INT_MIN has no positive counterpart in 32 bits, so the range must be checked without simply
    // negating the height.
    QTest::addRow("height INT_MIN") << TBmp{.width = 1, .height = INT_MIN}.Build() << NotValid;
    // The limit counts four bytes a pixel, whatever the file's depth: 16384 x 2048 x 4 is exactly
    // 128 MiB, and one more row exceeds it.
    QTest::addRow("over 128 MiB") << TBmp{.width = 16384, .height = 2049}.Build() << NotValid;
    // ReadError shows that the size was accepted and only the data is lacking, without a huge file
    // having to be built.
    QTest::addRow("at 128 MiB data missing")
        << TBmp{.width = 16384, .height = 2048}.Build() << ReadError;
    QTest::addRow("planes 0") << TBmp{.planes = 0}.Build() << NotValid;
    QTest::addRow("planes 2") << TBmp{.planes = 2}.Build() << NotValid;
    QTest::addRow("bpp 2") << TBmp{.bpp = 2}.Build() << NotValid;
    QTest::addRow("bpp 15") << TBmp{.bpp = 15}.Build() << NotValid;
    QTest::addRow("RLE8 at depth 4") << TBmp{.bpp = 4, .compression = BI_RLE8}.Build() << NotValid;
    QTest::addRow("RLE4 at depth 8") << TBmp{.bpp = 8, .compression = BI_RLE4}.Build() << NotValid;
    QTest::addRow("bit fields at depth 24")
        << TBmp{.compression = BI_BITFIELDS}.Build() << NotValid;
    QTest::addRow("bit fields at depth 8")
        << TBmp{.bpp = 8, .compression = BI_BITFIELDS}.Build() << NotValid;
    QTest::addRow("compression 4") << TBmp{.compression = 4}.Build() << NotValid;
    // Refused even at depth 32, where bit fields are allowed.
    QTest::addRow("compression 6") << TBmp{.bpp = 32, .compression = 6}.Build() << NotValid;
    QTest::addRow("RLE top-down") << TBmp{.height = -1, .bpp = 8, .compression = BI_RLE8}.Build()
                                  << NotValid;
    // One bit can name two colours, so a count of three is refused. The file has no palette at
    // all, and the count is still what is reported.
    QTest::addRow("clrUsed 3 at depth 1") << TBmp{.bpp = 1, .clrUsed = 3}.Build() << NotValid;
    QTest::addRow("clrUsed 257 at depth 8") << TBmp{.bpp = 8, .clrUsed = 257}.Build() << NotValid;
    QTest::addRow("mask zero") << Fields16({0xf800, 0, 0x001f}) << NotValid;
    // 0xa800 has gaps between its bits. In the next two rows 0xfc00 shares bit 10 with 0x07e0, and
    // 0x1f800 reaches bit 16 of a 16-bit pixel.
    QTest::addRow("mask not contiguous") << Fields16({0xa800, 0x07e0, 0x001f}) << NotValid;
    QTest::addRow("masks overlap") << Fields16({0xfc00, 0x07e0, 0x001f}) << NotValid;
    QTest::addRow("mask beyond 16 bits") << Fields16({0x1f800, 0x07e0, 0x001f}) << NotValid;
    // Column 4 in a row of three; column 3, the row's end, would still be allowed.
    QTest::addRow("RLE delta past the row") << Rle8(Bytes({0, 2, 4, 0, 0, 1})) << NotValid;
    // The run stops at column 3, and the delta's one step more leaves the row.
    QTest::addRow("RLE delta past the row from a clipped run")
        << Rle8(Bytes({4, 1, 0, 2, 1, 0, 0, 1})) << NotValid;
    QTest::addRow("RLE delta past the image") << Rle8(Bytes({0, 2, 0, 2, 0, 1})) << NotValid;
    // The first line end moves to just above the only row, which is allowed, as encoders close the
    // top row too; the second goes beyond. The next row shows that no run may start up there.
    QTest::addRow("RLE line end past the image") << Rle8(Bytes({0, 0, 0, 0, 0, 1})) << NotValid;
    QTest::addRow("RLE run above the top row") << Rle8(Bytes({0, 0, 1, 0, 0, 1})) << NotValid;
    // The end mark is required; running out of bytes does not end the image.
    QTest::addRow("RLE without end mark") << Rle8(Bytes({2, 1})) << ReadError;
    QTest::addRow("RLE empty stream") << Rle8(QByteArray()) << ReadError;
    QTest::addRow("RLE cut in delta") << Rle8(Bytes({0, 2, 1})) << ReadError;
    QTest::addRow("RLE cut in absolute run") << Rle8(Bytes({0, 3, 1, 1})) << ReadError;
    // Amplification: a large RLE image needs a stream that can speak for its pixels.
    QTest::addRow("RLE 60 bytes for 16384 x 2048") << RleOf(16384, 2048, Bytes({0, 1})) << NotValid;
    // 257 x 256 is 65792 pixels. The accepted 256 x 256 has 65536 from the same two bytes, so up
    // to that many pixels the length of the stream is not weighed.
    QTest::addRow("RLE 257 x 256 of an end mark") << RleOf(257, 256, Bytes({0, 1})) << NotValid;
    // 4097 x 64 is 262208 pixels, just over the 262144 that 128 stream bytes allow at 2048 each.
    QTest::addRow("RLE 4097 x 64 of 63 line ends") << RleOf(4097, 64, LineEnds(63)) << NotValid;
    QTest::addRow("RLE 16384 x 64 of 63 line ends") << RleOf(16384, 64, LineEnds(63)) << NotValid;
    // Sixteen deltas of 255 rows climb 4080 of the 4096 rows, so each step is legal and only the
    // ratio of 66 bytes to 16 million pixels is refused.
    QTest::addRow("RLE 4096 x 4096 of deltas")
        << RleOf(4096, 4096, Repeat(Bytes({0, 2, 0, 255}), 16) + Bytes({0, 1})) << NotValid;
    QTest::addRow("RLE cut before its end mark, before amplification")
        << RleOf(16384, 2048, Bytes({2, 0})) << ReadError;
    // Offset 71 in a file of 70 bytes. An offset of 70, in the next row, leaves no byte of the 16
    // needed and gives the same message.
    QTest::addRow("offset past end")
        << TBmp{.offBits = quint32(whole.size() + 1)}.Build() << ReadError;
    QTest::addRow("offset at end") << TBmp{.offBits = quint32(whole.size())}.Build() << ReadError;
    // Earlier checks win over later ones.
    QTest::addRow("bad planes before cut palette")
        << TBmp{.planes = 2, .bpp = 8, .clrUsed = 2, .palette = {C0, C1}}.Build().left(14 + 40 + 5)
        << NotValid;
    QTest::addRow("clrUsed too big before offset past end")
        << TBmp{.bpp = 8, .clrUsed = 257, .offBits = 100000}.Build() << NotValid;
    // The masks are complete but zero, and one of the four pixel bytes is missing: the missing
    // byte is reported, so masks are judged after the pixel data is found to be there.
    QTest::addRow("cut pixels before bad masks")
        << Fields16({0, 0, 0}).left(14 + 40 + 12 + 3) << ReadError;
}

void TestBitmap::rejects()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    // The decoded image is dropped. A file wrongly accepted gives "(no error)", which differs from
    // both messages.
    QCOMPARE(ErrorOf([&] { DecodeBitmap(file); }), message);
    QCOMPARE(ErrorOfFile(file), message);
}

// No bytes at all is no error but an empty image, unlike a single byte, which is a ReadError.
void TestBitmap::emptyInputIsEmptyImage()
{
    const TImage image = DecodeBitmap(QByteArray());
    QVERIFY(image.Empty());
    QCOMPARE(image.Width(), 0);
    QCOMPARE(image.Height(), 0);
}

// The accepted side of the amplification limit; the refused neighbours are in rejects_data(), and
// both must move together if the limit changes.
void TestBitmap::rleStreamSpeaksForItsPixels_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // 2048 pixels a stream byte: 64 rows of 4096 for 63 line ends and the end mark, 128 bytes.
    QTest::addRow("4096 x 64 of 63 line ends") << RleOf(4096, 64, LineEnds(63)) << 4096 << 64;
    QTest::addRow("256 x 256 of an end mark") << RleOf(256, 256, Bytes({0, 1})) << 256 << 256;
    // As an encoder writes it: every row in runs of 255, 122 pixels a stream byte.
    const QByteArray row = Repeat(Bytes({255, 0}), 64) + Bytes({64, 0, 0, 0});
    // 64 runs of 255 and one of 64 make 16384 pixels, and a line end closes the row.
    QTest::addRow("16384 x 64 of runs")
        << RleOf(16384, 64, Repeat(row, 64) + Bytes({0, 1})) << 16384 << 64;
}

// Only acceptance and size are checked here; what runs and deltas draw is covered by decodes().
void TestBitmap::rleStreamSpeaksForItsPixels()
{
    QFETCH(QByteArray, file);
    QFETCH(int, width);
    QFETCH(int, height);
    TImage image;
    QCOMPARE(ErrorOf([&] { image = DecodeBitmap(file); }), QStringLiteral("(no error)"));
    QCOMPARE(image.Width(), width);
    QCOMPARE(image.Height(), height);
}

void TestBitmap::fileAndMemoryAgree_data()
{
    // Files larger than the file reader's window, with rows that pass its edges or exceed it.
    QTest::addColumn<QByteArray>("file");
    // The byte patterns repeat after 251 and 253 bytes, which divide no power of two, so a block
    // of such a size read twice or left out changes the pixels.
    QByteArray wide, tall;
    for (int i = 0; i < 2000 * 4 * 3; ++i)
        wide.append(char(i * 7 % 251));
    for (int i = 0; i < 12 * 1000; ++i)
        tall.append(char(i * 13 % 253));
    QByteArray stream;
    for (int row = 0; row < 600; ++row) {
        // An absolute run of five with its pad byte, then a run of seven and a line end: 12 pixels
        // in 12 bytes. 600 rows and the end mark make the 7202 bytes.
        stream += Bytes({0, 5, row % 4, 1, 2, 3, row % 3, 0});
        stream += Bytes({7, row % 4, 0, 0});
    }
    stream += Bytes({0, 1});
    QTest::addRow("32-bit rows of 8000 bytes")
        << TBmp{.width = 2000, .height = 3, .bpp = 32, .pixels = wide}.Build();
    QTest::addRow("24-bit rows of 12 bytes")
        << TBmp{.width = 4, .height = 1000, .bpp = 24, .pixels = tall}.Build();
    QTest::addRow("RLE8 stream of 7202 bytes") << TBmp{.width = 12,
                                                       .height = 600,
                                                       .bpp = 8,
                                                       .compression = BI_RLE8,
                                                       .clrUsed = 4,
                                                       .palette = {C0, C1, C2, C3},
                                                       .pixels = stream}
                                                      .Build();
    // Rows of 12 bytes need no padding, so the byte cut off belongs to the last pixel.
    QTest::addRow("cut in the last row")
        << TBmp{.width = 4, .height = 1000, .bpp = 24, .pixels = tall}.Build().chopped(1);
    QTest::addRow("RLE8 cut before its end mark") << TBmp{.width = 12,
                                                          .height = 600,
                                                          .bpp = 8,
                                                          .compression = BI_RLE8,
                                                          .clrUsed = 4,
                                                          .palette = {C0, C1, C2, C3},
                                                          .pixels = stream.chopped(2)}
                                                         .Build();
}

// No expected outcome is stored: decoding from memory sets it, for errors as for pixels. When both
// ways fail, neither image has been assigned and the two empty ones compare equal.
void TestBitmap::fileAndMemoryAgree()
{
    QFETCH(QByteArray, file);
    TImage decoded, loaded;
    const QString error = ErrorOf([&] { decoded = DecodeBitmap(file); });
    QCOMPARE(ErrorOfFile(file, &loaded), error);
    QCOMPARE(loaded.Image(), decoded.Image());
}

// Runs without a GUI application, so no display is needed; QImage works without one.
QTEST_GUILESS_MAIN(TestBitmap)
#include "tst_bitmap.moc"
