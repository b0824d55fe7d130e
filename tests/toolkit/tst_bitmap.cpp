// Tests of the bitmap reader: valid files of every header, depth and compression decode to known
// pixels, and every malformed file gives its one message, in the documented order of checks.
#include "toolkit/bitmap.h"
#include "toolkit/error.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr quint32 BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;
const QString NotValid = QStringLiteral("Bitmap image is not valid");
const QString ReadError = QStringLiteral("Stream read error");

const QRgb Black = qRgb(0, 0, 0), White = qRgb(255, 255, 255), Red = qRgb(255, 0, 0),
           Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255);
// Palette colours; C0 is not black, so a pixel never written is told from index 0.
const QRgb C0 = qRgb(10, 20, 30), C1 = qRgb(200, 100, 50), C2 = qRgb(1, 2, 3),
           C3 = qRgb(250, 251, 252);

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

void Put16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xff)).append(char(v >> 8 & 0xff));
}

void Put32(QByteArray &b, quint32 v)
{
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

/// Sixteen distinct colours for 4-bit images.
std::vector<QRgb> Ramp()
{
    std::vector<QRgb> colours;
    for (int i = 0; i < 16; ++i)
        colours.push_back(qRgb(i * 16, 255 - i * 16, i));
    return colours;
}

/// A bitmap file written field by field; by default a valid 2 x 2 24-bit bottom-up image whose
/// top row is red, white and bottom row blue, green.
struct Bmp
{
    QByteArray signature = "BM";
    quint32 infoSize = 40;
    qint32 width = 2;
    qint32 height = 2;
    quint16 planes = 1;
    quint16 bpp = 24;
    quint32 compression = BI_RGB;
    quint32 clrUsed = 0;
    std::vector<quint32> masks = {};     ///< after a 40-byte header, else inside the header
    std::vector<QRgb> palette = {};      ///< triples after a 12-byte header, else quads
    std::optional<quint32> offBits = {}; ///< right after the colour table unless given
    QByteArray pixels = Bytes({0xff, 0, 0, 0, 0xff, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0});

    QByteArray Build() const
    {
        QByteArray info;
        Put32(info, infoSize);
        if (infoSize == 12) {
            Put16(info, quint16(width));
            Put16(info, quint16(height));
            Put16(info, planes);
            Put16(info, bpp);
        } else {
            Put32(info, quint32(width));
            Put32(info, quint32(height));
            Put16(info, planes);
            Put16(info, bpp);
            for (quint32 v : {compression, quint32(pixels.size()), 2835u, 2835u, clrUsed, 0u})
                Put32(info, v);
            for (std::size_t i = 0; infoSize > 40 && i < masks.size(); ++i)
                Put32(info, masks[i]);
            info.resize(infoSize, '\0');
        }
        QByteArray table;
        for (std::size_t i = 0; infoSize == 40 && i < masks.size(); ++i)
            Put32(table, masks[i]);
        for (QRgb c : palette) {
            table.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
            if (infoSize != 12)
                table.append('\0');
        }
        QByteArray file = signature;
        Put32(file, quint32(14 + info.size() + table.size() + pixels.size()));
        Put32(file, 0);
        Put32(file, offBits.value_or(quint32(14 + info.size() + table.size())));
        return file + info + table + pixels;
    }
};

/// A valid 2 x 1 8-bit image of indices 0, 1 with a two-entry palette.
Bmp Indexed8()
{
    return Bmp{.width = 2,
               .height = 1,
               .bpp = 8,
               .clrUsed = 2,
               .palette = {C0, C1},
               .pixels = Bytes({0, 1, 0, 0})};
}

/// A 3 x 1 RLE8 image with the given stream.
QByteArray Rle8(const QByteArray &stream)
{
    return Bmp{.width = 3,
               .height = 1,
               .bpp = 8,
               .compression = BI_RLE8,
               .clrUsed = 2,
               .palette = {C0, C1},
               .pixels = stream}
        .Build();
}

/// A 2 x 1 16-bit bit-field image with the given masks.
QByteArray Fields16(std::vector<quint32> masks)
{
    return Bmp{.width = 2,
               .height = 1,
               .bpp = 16,
               .compression = BI_BITFIELDS,
               .masks = masks,
               .pixels = Bytes({0, 0xf8, 0x1f, 0})}
        .Build();
}

/// A row of decodes(): the file, its size from the header and its pixels, top row first.
void Valid(const char *name, const Bmp &bmp, const QList<QRgb> &pixels)
{
    QTest::addRow("%s", name) << bmp.Build() << int(bmp.width) << int(std::abs(bmp.height))
                              << pixels;
}

QString ErrorOf(const std::function<void()> &load)
{
    try {
        load();
    } catch (const EError &e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

/// The image's pixels, top row first, as colour names so that a mismatch shows where.
QStringList Names(const TImage &image)
{
    QStringList names;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            names << QColor(image.Pixel(x, y)).name();
    return names;
}

QStringList Names(const QList<QRgb> &colours)
{
    QStringList names;
    for (QRgb c : colours)
        names << QColor(c).name();
    return names;
}

} // namespace

class TestBitmap : public QObject
{
    Q_OBJECT

  private slots:
    void decodes_data();
    void decodes();
    void rejects_data();
    void rejects();
    void emptyInputIsEmptyImage();
    void loadsFile();
    void missingFileNamesFullPath();
    void directoryGivesReason();
    void zeroLengthFileIsEmptyImage();
};

void TestBitmap::decodes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<QRgb>>("pixels");

    const std::vector<QRgb> ramp = Ramp(), four = {C0, C1, C2, C3};
    const QList<QRgb> upright = {Red, White, Blue, Green}, flipped = {Blue, Green, Red, White};
    const QByteArray fields565 = Bytes({0x00, 0xf8, 0x0f, 0x04});

    Valid("40 24-bit bottom-up", {}, upright);
    Valid("40 24-bit top-down", {.height = -2}, flipped);
    Valid("12 1-bit triples",
          {.infoSize = 12,
           .width = 3,
           .bpp = 1,
           .palette = {C0, C1},
           .pixels = Bytes({0xa0, 0, 0, 0, 0x60, 0, 0, 0})},
          {C0, C1, C1, C1, C0, C1});
    Valid("12 24-bit", {.infoSize = 12}, upright);
    Valid("40 1-bit nine wide",
          {.width = 9,
           .height = 1,
           .bpp = 1,
           .palette = {C0, C1},
           .pixels = Bytes({0x80, 0x80, 0, 0})},
          {C1, C0, C0, C0, C0, C0, C0, C0, C1});
    Valid("40 4-bit",
          {.width = 3, .height = 1, .bpp = 4, .palette = ramp, .pixels = Bytes({0x1f, 0x30, 0, 0})},
          {ramp[1], ramp[15], ramp[3]});
    Valid("40 8-bit short palette",
          {.width = 3,
           .bpp = 8,
           .clrUsed = 4,
           .palette = four,
           .pixels = Bytes({0, 1, 2, 0, 3, 2, 1, 0})},
          {C3, C2, C1, C0, C1, C2});
    Valid("index past palette is black",
          {.height = 1, .bpp = 8, .clrUsed = 2, .palette = {C0, C1}, .pixels = Bytes({5, 1, 0, 0})},
          {Black, C1});
    // 5-bit 16 and 6-bit 32 scale to 131.6 and 129.5, rounded to 132 and 130.
    Valid("40 16-bit 5-5-5", {.height = 1, .bpp = 16, .pixels = Bytes({0xff, 0x7f, 0x20, 0x40})},
          {White, qRgb(132, 8, 0)});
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
    Valid("40 32-bit BGRX",
          {.height = 1, .bpp = 32, .pixels = Bytes({0x10, 0x20, 0x30, 0xff, 1, 2, 3, 0})},
          {qRgb(0x30, 0x20, 0x10), qRgb(3, 2, 1)});
    Valid("40 32-bit fields red low",
          {.width = 1,
           .height = 1,
           .bpp = 32,
           .compression = BI_BITFIELDS,
           .masks = {0x0000ff, 0x00ff00, 0xff0000},
           .pixels = Bytes({0x10, 0x20, 0x30, 0})},
          {qRgb(0x10, 0x20, 0x30)});
    Valid("56 32-bit fields with alpha",
          {.infoSize = 56,
           .width = 1,
           .height = 1,
           .bpp = 32,
           .compression = BI_BITFIELDS,
           .masks = {0xff0000, 0x00ff00, 0x0000ff, 0xff000000},
           .pixels = Bytes({0x10, 0x20, 0x30, 0x80})},
          {qRgb(0x30, 0x20, 0x10)});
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
    Valid(
        "offset past the table is honoured",
        {.height = 1, .offBits = 54 + 3, .pixels = Bytes({9, 9, 9, 0xff, 0, 0, 0, 0xff, 0, 0, 0})},
        {Blue, Green});
    Valid("offset 0 means after the palette",
          {.height = 1,
           .bpp = 8,
           .clrUsed = 2,
           .palette = {C0, C1},
           .offBits = 0,
           .pixels = Bytes({1, 0, 0, 0})},
          {C1, C0});
}

void TestBitmap::decodes()
{
    QFETCH(QByteArray, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QList<QRgb>, pixels);

    TImage image;
    const QString error = ErrorOf([&] { image = DecodeBitmap(file); });
    QCOMPARE(error, QStringLiteral("(no error)"));
    QCOMPARE(image.Image().format(), QImage::Format_RGB32);
    QCOMPARE(image.Width(), width);
    QCOMPARE(image.Height(), height);
    QCOMPARE(Names(image), Names(pixels));
}

void TestBitmap::rejects_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    const QByteArray whole = Bmp{}.Build();
    const QByteArray core = Bmp{.infoSize = 12, .bpp = 1, .palette = {C0, C1}}.Build();

    QTest::addRow("signature BA") << Bmp{.signature = "BA"}.Build() << NotValid;
    QTest::addRow("two bytes not BM") << QByteArray("XY") << NotValid;
    QTest::addRow("one byte") << QByteArray("B") << ReadError;
    QTest::addRow("just BM") << QByteArray("BM") << ReadError;
    QTest::addRow("cut in file header") << whole.left(10) << ReadError;
    QTest::addRow("cut in info size") << whole.left(16) << ReadError;
    QTest::addRow("cut in info header") << whole.left(30) << ReadError;
    QTest::addRow("cut in core header") << core.left(20) << ReadError;
    QTest::addRow("info size 64") << Bmp{.infoSize = 64}.Build() << NotValid;
    QTest::addRow("info size 64 checked before the cut")
        << Bmp{.infoSize = 64}.Build().left(20) << NotValid;
    QTest::addRow("cut in masks") << Fields16({0xf800, 0x07e0, 0x001f}).left(14 + 40 + 6)
                                  << ReadError;
    QTest::addRow("cut in palette") << Indexed8().Build().left(14 + 40 + 5) << ReadError;
    QTest::addRow("cut in core palette") << core.left(14 + 12 + 4) << ReadError;
    QTest::addRow("cut in pixel data") << whole.left(whole.size() - 1) << ReadError;
    QTest::addRow("width 0") << Bmp{.width = 0}.Build() << NotValid;
    QTest::addRow("width -1") << Bmp{.width = -1}.Build() << NotValid;
    QTest::addRow("height 0") << Bmp{.height = 0}.Build() << NotValid;
    QTest::addRow("core height 0") << Bmp{.infoSize = 12, .height = 0}.Build() << NotValid;
    QTest::addRow("width 16385") << Bmp{.width = 16385, .height = 1}.Build() << NotValid;
    QTest::addRow("height -16385") << Bmp{.width = 1, .height = -16385}.Build() << NotValid;
    QTest::addRow("height INT_MIN") << Bmp{.width = 1, .height = INT_MIN}.Build() << NotValid;
    QTest::addRow("over 128 MiB") << Bmp{.width = 16384, .height = 2049}.Build() << NotValid;
    QTest::addRow("at 128 MiB data missing")
        << Bmp{.width = 16384, .height = 2048}.Build() << ReadError;
    QTest::addRow("planes 0") << Bmp{.planes = 0}.Build() << NotValid;
    QTest::addRow("planes 2") << Bmp{.planes = 2}.Build() << NotValid;
    QTest::addRow("bpp 2") << Bmp{.bpp = 2}.Build() << NotValid;
    QTest::addRow("bpp 15") << Bmp{.bpp = 15}.Build() << NotValid;
    QTest::addRow("RLE8 at depth 4") << Bmp{.bpp = 4, .compression = BI_RLE8}.Build() << NotValid;
    QTest::addRow("RLE4 at depth 8") << Bmp{.bpp = 8, .compression = BI_RLE4}.Build() << NotValid;
    QTest::addRow("bit fields at depth 24") << Bmp{.compression = BI_BITFIELDS}.Build() << NotValid;
    QTest::addRow("bit fields at depth 8")
        << Bmp{.bpp = 8, .compression = BI_BITFIELDS}.Build() << NotValid;
    QTest::addRow("compression 4") << Bmp{.compression = 4}.Build() << NotValid;
    QTest::addRow("compression 6") << Bmp{.bpp = 32, .compression = 6}.Build() << NotValid;
    QTest::addRow("RLE top-down") << Bmp{.height = -1, .bpp = 8, .compression = BI_RLE8}.Build()
                                  << NotValid;
    QTest::addRow("clrUsed 3 at depth 1") << Bmp{.bpp = 1, .clrUsed = 3}.Build() << NotValid;
    QTest::addRow("clrUsed 257 at depth 8") << Bmp{.bpp = 8, .clrUsed = 257}.Build() << NotValid;
    QTest::addRow("mask zero") << Fields16({0xf800, 0, 0x001f}) << NotValid;
    QTest::addRow("mask not contiguous") << Fields16({0xa800, 0x07e0, 0x001f}) << NotValid;
    QTest::addRow("masks overlap") << Fields16({0xfc00, 0x07e0, 0x001f}) << NotValid;
    QTest::addRow("mask beyond 16 bits") << Fields16({0x1f800, 0x07e0, 0x001f}) << NotValid;
    QTest::addRow("RLE run past the row") << Rle8(Bytes({4, 1, 0, 1})) << NotValid;
    QTest::addRow("RLE absolute run past the row")
        << Rle8(Bytes({0, 4, 1, 1, 1, 1, 0, 1})) << NotValid;
    QTest::addRow("RLE4 run past the row") << Bmp{.width = 2,
                                                  .height = 1,
                                                  .bpp = 4,
                                                  .compression = BI_RLE4,
                                                  .clrUsed = 2,
                                                  .palette = {C0, C1},
                                                  .pixels = Bytes({3, 0x10, 0, 1})}
                                                  .Build()
                                           << NotValid;
    QTest::addRow("RLE delta past the row") << Rle8(Bytes({0, 2, 4, 0, 0, 1})) << NotValid;
    QTest::addRow("RLE delta past the image") << Rle8(Bytes({0, 2, 0, 2, 0, 1})) << NotValid;
    QTest::addRow("RLE line end past the image") << Rle8(Bytes({0, 0, 0, 0, 0, 1})) << NotValid;
    QTest::addRow("RLE run above the top row") << Rle8(Bytes({0, 0, 1, 0, 0, 1})) << NotValid;
    QTest::addRow("RLE without end mark") << Rle8(Bytes({2, 1})) << ReadError;
    QTest::addRow("RLE empty stream") << Rle8(QByteArray()) << ReadError;
    QTest::addRow("RLE cut in delta") << Rle8(Bytes({0, 2, 1})) << ReadError;
    QTest::addRow("RLE cut in absolute run") << Rle8(Bytes({0, 3, 1, 1})) << ReadError;
    QTest::addRow("offset past end")
        << Bmp{.offBits = quint32(whole.size() + 1)}.Build() << ReadError;
    QTest::addRow("offset at end") << Bmp{.offBits = quint32(whole.size())}.Build() << ReadError;
    // Earlier checks win over later ones.
    QTest::addRow("bad planes before cut palette")
        << Bmp{.planes = 2, .bpp = 8, .clrUsed = 2, .palette = {C0, C1}}.Build().left(14 + 40 + 5)
        << NotValid;
    QTest::addRow("clrUsed too big before offset past end")
        << Bmp{.bpp = 8, .clrUsed = 257, .offBits = 100000}.Build() << NotValid;
    QTest::addRow("cut pixels before bad masks")
        << Fields16({0, 0, 0}).left(14 + 40 + 12 + 3) << ReadError;
}

void TestBitmap::rejects()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    QCOMPARE(ErrorOf([&] { DecodeBitmap(file); }), message);
}

void TestBitmap::emptyInputIsEmptyImage()
{
    const TImage image = DecodeBitmap(QByteArray());
    QVERIFY(image.Empty());
    QCOMPARE(image.Width(), 0);
    QCOMPARE(image.Height(), 0);
}

void TestBitmap::loadsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile f(dir.filePath("ok.bmp"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Bmp{}.Build());
    f.close();

    const TImage image = LoadBitmapFile(f.fileName());
    QCOMPARE(Names(image), Names(QList<QRgb>{Red, White, Blue, Green}));
}

void TestBitmap::missingFileNamesFullPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString message = ErrorOf([] { LoadBitmapFile(QStringLiteral("KZ.bmp")); });
    const QString expected =
        QStringLiteral("Cannot open file \"%1/KZ.bmp\". No such file or directory")
            .arg(QDir::currentPath());
    QDir::setCurrent(before);
    QCOMPARE(message, expected);
}

void TestBitmap::directoryGivesReason()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(ErrorOf([&] { LoadBitmapFile(dir.path()); }),
             QStringLiteral("Cannot open file \"%1\". Is a directory").arg(dir.path()));
}

void TestBitmap::zeroLengthFileIsEmptyImage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile f(dir.filePath("empty.bmp"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    TImage image;
    QCOMPARE(ErrorOf([&] { image = LoadBitmapFile(f.fileName()); }), QStringLiteral("(no error)"));
    QVERIFY(image.Empty());
    QCOMPARE(image.Width(), 0);
    QCOMPARE(image.Height(), 0);
}

QTEST_GUILESS_MAIN(TestBitmap)
#include "tst_bitmap.moc"
