// SPDX-License-Identifier: MIT
// Checks the program's own pictures in assets/: the About picture, the icons, the button
// pictures and the resource list.
#include "tests/assets/assetfiles.h"

#include <QSet>
#include <QXmlStreamReader>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

struct TJpegHeader
{
    // Tells a refused file from a header that was read, since both give a filled struct.
    bool read = false;
    bool jfif = false;
    bool progressive = false;
    int width = 0;
    int height = 0;
    int components = 0;
    int precision = 0;
};

struct TJpegError
{
    // First in the struct, so that its address is also the address of the TJpegError around it;
    // the cast in JpegFailed depends on that.
    jpeg_error_mgr mgr;
    jmp_buf back;
};

// Leaves libjpeg by a jump to the setjmp in ReadJpegHeader, which must still be running.
void JpegFailed(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<TJpegError *>(cinfo->err)->back, 1);
}

// Reads only the header, as the About window does when it is created.
TJpegHeader ReadJpegHeader(const QByteArray &data)
{
    TJpegHeader h;
    jpeg_decompress_struct cinfo{};
    TJpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFailed;
    // Zero on the direct call, 1 after JpegFailed. The failure path destroys cinfo and returns
    // defaults, so partly read values never reach the caller.
    if (setjmp(err.back) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return TJpegHeader{};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    // TRUE makes a stream with tables but no image an error. No pixels are decoded, so damage
    // further on in the picture goes unnoticed here.
    if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK) {
        h = {true,
             cinfo.saw_JFIF_marker != 0,
             cinfo.progressive_mode != 0,
             static_cast<int>(cinfo.image_width),
             static_cast<int>(cinfo.image_height),
             cinfo.num_components,
             cinfo.data_precision};
    }
    jpeg_destroy_decompress(&cinfo);
    return h;
}

} // namespace

// The slots read the asset files independently of each other. Icons are checked at two levels: the
// separate pictures first, then programFileIcon, which compares the entries of vilor3.ico with
// those pictures.
class TestPictures : public QObject
{
    Q_OBJECT

  private slots:
    void aboutPicture();
    void programIcon();
    void largerIcons_data();
    void largerIcons();
    void smallIcons_data();
    void smallIcons();
    void programFileIcon_data();
    void programFileIcon();
    void buttonPicture_data();
    void buttonPicture();
    void resourceList();
};

void TestPictures::aboutPicture()
{
    const QByteArray b = ReadAsset(QStringLiteral("about.jpg"));
    QVERIFY(!b.isEmpty());
    const TJpegHeader h = ReadJpegHeader(b);
    // Checked before the fields, which are all zero or false after a failure.
    QVERIFY(h.read);
    QVERIFY(h.jfif);
    QVERIFY(h.progressive);
    QCOMPARE(h.width, 400);
    QCOMPARE(h.height, 300);
    QCOMPARE(h.components, 3);
    QCOMPARE(h.precision, 8);
}

void TestPictures::programIcon()
{
    const QByteArray b = ReadAsset(QStringLiteral("mainicon.ico"));
    // The directory with its single entry takes 22 bytes, and an info header must fit after it.
    QVERIFY(b.size() >= 22 + 40);
    QCOMPARE(U16(b, 0), 0u);
    QCOMPARE(U16(b, 2), 1u);
    QCOMPARE(U16(b, 4), 1u);
    QCOMPARE(static_cast<uint8_t>(b[6]), 32);
    QCOMPARE(static_cast<uint8_t>(b[7]), 32);
    QCOMPARE(static_cast<uint8_t>(b[8]), 16);
    QCOMPARE(U16(b, 12), 4u);
    const qsizetype at = U32(b, 18);
    const TInfoHeader info = ReadInfoHeader(b, at);
    QCOMPARE(info.size, 40u);
    QCOMPARE(info.width, 32);
    // Twice the visible height, as the header counts the rows of both bitmaps.
    QCOMPARE(info.height, 64); // colour bitmap and AND mask
    QCOMPARE(info.bitCount, 4u);
    QVERIFY(HasStandardPalette(b, at + 40));
    const qsizetype pixels = at + 40 + 64;
    // The mask starts after 32 rows of 16 bytes.
    const qsizetype mask = pixels + Stride(32, 4) * 32;
    QCOMPARE(U32(b, 14), static_cast<uint32_t>(40 + 64 + Stride(32, 4) * 32 + 4 * 32));
    QCOMPARE(b.size(), mask + 4 * 32);

    // Bit 7 of a mask byte is its leftmost pixel, and 1 means see-through. Row 0 is the last of
    // the 32 stored rows of 4 bytes.
    const auto clear = [&](int x, int y) {
        const auto byte = static_cast<uint8_t>(b[mask + (31 - y) * 4 + x / 8]);
        return (byte & (0x80 >> (x % 8))) != 0;
    };
    QVERIFY(clear(0, 0) && clear(31, 0) && clear(0, 31) && clear(31, 31));
    QVERIFY(!clear(16, 16));
    // Colours of opaque pixels only; an index hidden by the mask proves nothing about what is
    // seen.
    QSet<int> used;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!clear(x, y))
                used << Index4(b, pixels, 32, 32, x, y);
        }
    }
    QVERIFY(used.contains(0));  // black face
    QVERIFY(used.contains(15)); // white marks and pointer
    QVERIFY(used.contains(11)); // yellow needle
}

void TestPictures::largerIcons_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 20, 24, 32, 40, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestPictures::largerIcons()
{
    QFETCH(int, size);
    const QImage icon(AssetPath(QStringLiteral("icons/vilor3-%1.png").arg(size)));
    // Also catches a missing or unreadable file, which gives a null image of size 0 by 0.
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    const int last = size - 1;
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(last, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(0, last)), 0);
    QCOMPARE(qAlpha(icon.pixel(last, last)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

void TestPictures::smallIcons_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 20, 24})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestPictures::smallIcons()
{
    // Drawn for their size, not shrunk: the ring stays grey, the face black and the needle a
    // solid yellow line through the centre, each in whole pixels.
    QFETCH(int, size);
    // One known format for all sizes. The colours below come from qRgb, with alpha 255, so
    // equality asks for the exact shade and full opacity: a blended edge pixel fails.
    const QImage icon = QImage(AssetPath(QStringLiteral("icons/vilor3-%1.png").arg(size)))
                            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));
    const int last = size - 1, half = size / 2;
    QCOMPARE(icon.pixel(0, half), qRgb(150, 150, 150)); // the ring, level with the centre
    QCOMPARE(icon.pixel(last, half), qRgb(150, 150, 150));
    // These two points lie on the falling diagonal, clear of the needle, which runs along the
    // rising one. For size 16 they are (5, 5) and (11, 11).
    QCOMPARE(icon.pixel(half - 3, half - 3), qRgb(0, 0, 0));
    QCOMPARE(icon.pixel(half + 3, half + 3), qRgb(0, 0, 0));
    int needle = 0;
    // Walks from the bottom left corner to the top right one and counts pure yellow. At least half
    // of the diagonal must be needle, 8 of 16 pixels.
    for (int x = 0; x < size; ++x) {
        if (icon.pixel(x, last - x) == qRgb(255, 255, 0))
            ++needle;
    }
    QVERIFY2(needle >= size / 2, qPrintable(QString::number(needle)));
    // For even sizes this is on the same diagonal, next to the centre: (8, 7) for size 16, as 15 -
    // 8 = 7.
    QCOMPARE(icon.pixel(half, half - 1), qRgb(255, 255, 0));
}

void TestPictures::programFileIcon_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("source"); // the picture the entry holds
    QTest::newRow("32, 16 colours") << 0 << 32 << "mainicon.ico";
    // Rows follow the order of the entries in the icon file: the loop numbers its seven sizes 1 to
    // 7 and leaves 8 for the last row. Changing the list moves the later entries and the count of
    // 9 that programFileIcon expects.
    int entry = 1;
    for (int size : {16, 20, 24, 40, 48, 64, 256})
        QTest::newRow(qPrintable(QStringLiteral("%1, PNG").arg(size)))
            << entry++ << size << QStringLiteral("icons/vilor3-%1.png").arg(size);
    QTest::newRow("32, PNG") << entry << 32 << "icons/vilor3-32-argb.png";
}

void TestPictures::programFileIcon()
{
    // The icon of the program file: the design's 16-colour icon first, the larger ones after.
    QFETCH(int, entry);
    QFETCH(int, size);
    QFETCH(QString, source);
    const QByteArray b = ReadAsset(QStringLiteral("vilor3.ico"));
    // The directory alone: 6 bytes of header and nine entries of 16, 150 in all.
    QVERIFY(b.size() >= 6 + 9 * 16);
    QCOMPARE(U16(b, 0), 0u);
    QCOMPARE(U16(b, 2), 1u);
    QCOMPARE(U16(b, 4), 9u);
    // Entry 0 starts at 6 and entry 8 at 134.
    const qsizetype dir = 6 + 16 * entry;
    QCOMPARE(static_cast<uint8_t>(b[dir]), size & 0xff); // 256 is written as 0
    QCOMPARE(static_cast<uint8_t>(b[dir + 1]), size & 0xff);
    QCOMPARE(U16(b, dir + 4), 1u);
    const qsizetype bytes = U32(b, dir + 8), at = U32(b, dir + 12);
    // The image must lie after the directory and inside the file; otherwise mid would return a
    // shortened piece.
    QVERIFY(at >= 6 + 9 * 16 && at + bytes <= b.size());
    const QByteArray image = b.mid(at, bytes);
    if (entry == 0) {
        QCOMPARE(static_cast<uint8_t>(b[dir + 2]), 16);
        QCOMPARE(U16(b, dir + 6), 4u);
        const QByteArray design = ReadAsset(source);
        // Byte for byte the image of mainicon.ico, found through its own entry: offset at 18,
        // length at 14. The rest of that file is checked in programIcon.
        QCOMPARE(image, design.mid(U32(design, 18), U32(design, 14)));
        return;
    }
    QCOMPARE(U16(b, dir + 6), 32u);
    // PNG data is stored whole in the entry, with no bitmap header before it. The escape ends
    // after 89, since P is not a hexadecimal digit.
    QVERIFY(image.startsWith("\x89PNG"));
    // Decoded and brought to one format on both sides, so the pixels are compared and the PNG
    // files may be compressed differently.
    const QImage decoded = QImage::fromData(image, "PNG").convertToFormat(QImage::Format_ARGB32);
    const QImage expected = QImage(AssetPath(source)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(decoded.size(), QSize(size, size));
    QCOMPARE(decoded, expected);
}

void TestPictures::buttonPicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<int>>("colours"); // palette indices the picture must show
    QTest::newRow("left arrow") << "left-arrow.bmp" << QList<int>{10, 0};
    QTest::newRow("right arrow") << "right-arrow.bmp" << QList<int>{10, 0};
    QTest::newRow("aircraft") << "aircraft.bmp" << QList<int>{14, 12, 8, 0};
    QTest::newRow("cross") << "cross.bmp" << QList<int>{9, 0};
}

void TestPictures::buttonPicture()
{
    QFETCH(QString, file);
    QFETCH(QList<int>, colours);
    const QByteArray b = ReadAsset(file);
    // Headers and palette together, 118 bytes, so the palette check stays inside the array.
    QVERIFY2(b.size() >= 54 + 64, qPrintable(file));
    QCOMPARE(b.left(2), QByteArray("BM"));
    const TInfoHeader info = ReadInfoHeader(b, 14);
    QCOMPARE(info.size, 40u);
    QCOMPARE(info.width, 21);
    QCOMPARE(info.height, 21);
    QCOMPARE(info.bitCount, 4u);
    QCOMPARE(info.compression, 0u);
    QVERIFY(HasStandardPalette(b, 54));
    // Taken from the file header, and the length check then ties it to the end of the file:
    // exactly 252 bytes must follow.
    const qsizetype pixels = U32(b, 10);
    QCOMPARE(b.size(), pixels + Stride(21, 4) * 21);

    constexpr int kWhite = 15;
    // (0, 20) is the bottom left corner, the high half of the first pixel byte.
    QCOMPARE(Index4(b, pixels, 21, 21, 0, 20), kWhite);
    QSet<int> used;
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 21; ++x)
            used << Index4(b, pixels, 21, 21, x, y);
    }
    for (int colour : colours)
        QVERIFY2(used.contains(colour), qPrintable(QString::number(colour)));
}

void TestPictures::resourceList()
{
    QFile qrc(AssetPath(QStringLiteral("resources.qrc")));
    QVERIFY(qrc.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&qrc);
    QStringList prefixes;
    QStringList files;
    // readElementText moves the reader to the end of its file element, so the loop continues with
    // the next one.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("qresource"))
            prefixes << xml.attributes().value(QLatin1String("prefix")).toString();
        else if (xml.name() == QLatin1String("file"))
            files << xml.readElementText();
    }
    // Comes before the comparisons, so that broken XML is reported with the parser's message and
    // not as a short list.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Exactly one qresource element is allowed, with the root as its prefix.
    QCOMPARE(prefixes, QStringList{QStringLiteral("/")});
    const QStringList expected = {"about.jpg",       "mainicon.ico", "left-arrow.bmp",
                                  "right-arrow.bmp", "aircraft.bmp", "cross.bmp"};
    QCOMPARE(files, expected);
    // The list may be right while a file is absent, so each is looked up in the assets directory
    // as well.
    for (const QString &f : files)
        QVERIFY2(QFile::exists(AssetPath(f)), qPrintable(f));
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
