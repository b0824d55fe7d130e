// Checks the committed pictures in assets/ against what the program and its dial require.
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <numbers>

namespace {

// VILOR_ASSETS_DIR has to expand to a string literal, as it is joined with "/" at compile time.
QString AssetPath(const QString &name)
{
    return QStringLiteral(VILOR_ASSETS_DIR "/") + name;
}

// A file that cannot be opened gives an empty array, the same as an empty file, so a check of the
// size is what shows a caller that reading failed.
QByteArray ReadAsset(const QString &name)
{
    QFile file(AssetPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Little-endian: the bytes 42 4D give 0x4D42. Each goes through uint8_t because char may be
// signed, and 0x80 would otherwise spread its sign into the upper bits. The caller keeps at + 1
// inside the array.
uint32_t U16(const QByteArray &b, qsizetype at)
{
    return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1]))
                                             << 8;
}

// Low half first: 36 00 00 00 gives 54. Four bytes must exist from `at` on.
uint32_t U32(const QByteArray &b, qsizetype at)
{
    return U16(b, at) | U16(b, at + 2) << 16;
}

// The fields of BITMAPINFOHEADER that the pictures depend on.
struct InfoHeader
{
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0; ///< positive: rows stored bottom-up
    uint32_t planes = 0;
    uint32_t bitCount = 0;
    uint32_t compression = 0;
};

// Offsets count from the start of the info header: a .bmp passes 14, the length of its file
// header, and an icon passes the place of its image. The 20 bytes from `at` must exist.
InfoHeader ReadInfoHeader(const QByteArray &b, qsizetype at)
{
    return {U32(b, at),
            static_cast<int32_t>(U32(b, at + 4)),
            static_cast<int32_t>(U32(b, at + 8)),
            U16(b, at + 12),
            U16(b, at + 14),
            U32(b, at + 16)};
}

// Bytes in one stored row, rounded up to a multiple of 4. At 24 bits, 507 pixels take 1521 bytes
// and are padded to 1524; 432 pixels take 1296 and need no padding.
qsizetype Stride(int32_t width, uint32_t bitCount)
{
    return (static_cast<qsizetype>(width) * bitCount + 31) / 32 * 4;
}

// A 24-bit bottom-up bitmap file, read by column and row from the top.
class Bitmap24
{
  public:
    explicit Bitmap24(const QByteArray &file)
        : data(file), info(ReadInfoHeader(file, 14)), offset(U32(file, 10))
    {}
    int Width() const { return info.width; }
    int Height() const { return info.height; }
    QRgb Pixel(int x, int y) const
    {
        // Row 0 is the last one stored, hence height - 1 - y. The padded stride, not 3 * width,
        // leads from row to row. x and y are not checked against the picture's size.
        const qsizetype at = offset + (info.height - 1 - y) * Stride(info.width, 24) + 3 * x;
        // A pixel is stored blue, green, red, so red is the third byte.
        return qRgb(static_cast<uint8_t>(data[at + 2]), static_cast<uint8_t>(data[at + 1]),
                    static_cast<uint8_t>(data[at]));
    }
    // Pure black stands for see-through. The mask drops the alpha byte, which qRgb sets to 0xff;
    // with it no pixel would compare equal to 0.
    bool Clear(int x, int y) const { return (Pixel(x, y) & 0xffffff) == 0; }

  private:
    // Held by value, so a bitmap built from the temporary that ReadAsset returns keeps its bytes.
    QByteArray data;
    InfoHeader info;
    qsizetype offset;
};

// The standard 16-colour palette, in index order.
constexpr std::array<QRgb, 16> kPalette16 = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

// Compares the 16 BGR0 palette entries at `at` with the standard palette.
bool HasStandardPalette(const QByteArray &b, qsizetype at)
{
    for (size_t i = 0; i < kPalette16.size(); ++i) {
        const qsizetype e = at + 4 * static_cast<qsizetype>(i);
        const QRgb c = qRgb(static_cast<uint8_t>(b[e + 2]), static_cast<uint8_t>(b[e + 1]),
                            static_cast<uint8_t>(b[e]));
        // The alpha of 0xff in kPalette16 matches what qRgb gives. The fourth byte of the stored
        // entry takes no part.
        if (c != kPalette16[i])
            return false;
    }
    return true;
}

// Palette index of pixel (x, y), row 0 at the top, of 4-bit rows stored bottom-up from `at`.
int Index4(const QByteArray &b, qsizetype at, int width, int height, int x, int y)
{
    const auto byte = static_cast<uint8_t>(b[at + (height - 1 - y) * Stride(width, 4) + x / 2]);
    // Two pixels share a byte, the left one in the high half: x = 4 and x = 5 both read byte 2 of
    // the row, as its high and its low four bits.
    return x % 2 == 0 ? byte >> 4 : byte & 0x0f;
}

// Radii from the layers' centre (216, 216), pixels, where the heading card draws its parts.
constexpr int kCentre = 216;
constexpr double kCardMarks = 196;  // inside every mark, the short ones too
constexpr double kCardInside = 141; // just within the card's inner edge
constexpr double kMiddle = 130;     // see-through within, where the face's aircraft shows

// Angles run clockwise from straight up, so x takes the sine and y, which grows downwards,
// subtracts the cosine. Radius 196 gives (216, 20) at 0 degrees and (412, 216) at 90.
QPoint Polar(double radius, double clockwiseDeg)
{
    const double a = clockwiseDeg * std::numbers::pi / 180;
    return {kCentre + static_cast<int>(std::lrint(radius * std::sin(a))),
            kCentre - static_cast<int>(std::lrint(radius * std::cos(a)))};
}

// The largest channel: a low result means that all three are dark, while one strong channel is
// enough to count as light, whatever the hue.
int Lightest(QRgb c)
{
    return std::max({qRed(c), qGreen(c), qBlue(c)});
}

struct JpegHeader
{
    // Stays false, with the other fields at zero, unless libjpeg accepted the header.
    bool read = false;
    bool jfif = false;
    bool progressive = false;
    int width = 0;
    int height = 0;
    int components = 0;
    int precision = 0;
};

struct JpegError
{
    // Must stay the first member: libjpeg knows only the address of mgr, and JpegFailed casts it
    // back to the whole struct to reach the jump buffer.
    jpeg_error_mgr mgr;
    jmp_buf back;
};

// libjpeg does not expect error_exit to return, and its default handler ends the process. The jump
// goes back into ReadJpegHeader instead, so a bad picture fails one test and the run goes on.
void JpegFailed(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegError *>(cinfo->err)->back, 1);
}

// Reads only the header, as the About window does when it is created.
JpegHeader ReadJpegHeader(const QByteArray &data)
{
    JpegHeader h;
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    // Set after jpeg_std_error, which fills in the default handlers and would overwrite it.
    err.mgr.error_exit = JpegFailed;
    // The jump target is set before the first call that can fail. Errors return here with 1; cinfo
    // began zeroed, so destroying it works even if creation did not finish. A fresh header is
    // returned, not h, which may have changed since setjmp.
    if (setjmp(err.back) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return JpegHeader{};
    }
    jpeg_create_decompress(&cinfo);
    // The source points into data without copying it, so data must live until the decompressor is
    // destroyed.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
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

// Qt Test runs the private slots in order of declaration; a slot ending in _data fills the table
// for the slot of the same name, which then runs once per row. A failed check leaves the current
// function at once, so the checks of size and header come before the reads that rely on them.
class TstAssets : public QObject
{
    Q_OBJECT

  private slots:
    void dialBitmap_data();
    void dialBitmap();
    void layerCornersSeeThrough_data();
    void layerCornersSeeThrough();
    void headingCardScale();
    void pointerPointsUp_data();
    void pointerPointsUp();
    void faceCentredOnTurningPoint();
    void aboutPicture();
    void programIcon();
    void largerIcons_data();
    void largerIcons();
    void buttonPicture_data();
    void buttonPicture();
    void resourceList();
};

void TstAssets::dialBitmap_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("Fon") << "Fon.bmp" << 507 << 507;
    QTest::newRow("MK") << "MK.bmp" << 432 << 432;
    QTest::newRow("KZ") << "KZ.bmp" << 432 << 432;
    QTest::newRow("ARK") << "ARK.bmp" << 432 << 432;
}

void TstAssets::dialBitmap()
{
    QFETCH(QString, file);
    QFETCH(int, width);
    QFETCH(int, height);
    const QByteArray b = ReadAsset(file);
    // 14 bytes of file header and 40 of info header; the fields read below all lie within them.
    QVERIFY2(b.size() >= 54, qPrintable(file));
    QCOMPARE(b.left(2), QByteArray("BM"));
    const InfoHeader info = ReadInfoHeader(b, 14);
    QCOMPARE(info.size, 40u);
    QCOMPARE(info.width, width);
    QCOMPARE(info.height, height);
    QCOMPARE(info.planes, 1u);
    QCOMPARE(info.bitCount, 24u);
    QCOMPARE(info.compression, 0u);
    // Pixels follow the headers directly, with no palette or gap between.
    QCOMPARE(U32(b, 10), 54u);
    // Exact length, padding included: 54 + 1524 * 507 = 772722 for Fon.bmp and 54 + 1296 * 432 =
    // 559926 for a layer.
    QCOMPARE(b.size(), 54 + Stride(width, 24) * height);
    QCOMPARE(U32(b, 2), static_cast<uint32_t>(b.size()));
}

void TstAssets::layerCornersSeeThrough_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("MK") << "MK.bmp";
    QTest::newRow("KZ") << "KZ.bmp";
    QTest::newRow("ARK") << "ARK.bmp";
}

void TstAssets::layerCornersSeeThrough()
{
    QFETCH(QString, file);
    const Bitmap24 layer(ReadAsset(file));
    QCOMPARE(layer.Width(), 432);
    // One index serves both axes, as dialBitmap holds these layers to a square of 432 by 432.
    const int last = layer.Width() - 1;
    QVERIFY(layer.Clear(0, 0));
    QVERIFY(layer.Clear(last, 0));
    QVERIFY(layer.Clear(0, last));
    QVERIFY(layer.Clear(last, last));
}

void TstAssets::headingCardScale()
{
    const Bitmap24 card(ReadAsset(QStringLiteral("MK.bmp")));
    QCOMPARE(card.Width(), 432);
    // Tenths of a degree keep the loop and the test for a mark in whole numbers. Steps of 2.5
    // degrees land in turn on a mark and halfway between two: 144 points in all.
    for (int tenth = 0; tenth < 3600; tenth += 25) {
        const QPoint at = Polar(kCardMarks, tenth / 10.0);
        const QRgb c = card.Pixel(at.x(), at.y());
        const QString where = QStringLiteral("%1 degrees").arg(tenth / 10.0);
        // Checked apart from brightness, because a see-through pixel is black and would pass as
        // dark card below.
        QVERIFY2(!card.Clear(at.x(), at.y()), qPrintable(where));
        // Marks stand on the multiples of 5 degrees, with the dark card between them.
        if (tenth % 50 == 0)
            QVERIFY2(Lightest(c) > 150, qPrintable(where));
        else
            QVERIFY2(Lightest(c) < 60, qPrintable(where));
    }
    // With the scan below this brackets the card's inner edge: opaque at radius 141, see-through
    // at less than 130, free in between.
    for (int deg = 0; deg < 360; ++deg) {
        const QPoint inner = Polar(kCardInside, deg);
        QVERIFY2(!card.Clear(inner.x(), inner.y()), qPrintable(QString::number(deg)));
    }
    for (int y = 0; y < card.Height(); ++y) {
        for (int x = 0; x < card.Width(); ++x) {
            if (std::hypot(x - kCentre, y - kCentre) < kMiddle && !card.Clear(x, y))
                QFAIL(qPrintable(QStringLiteral("opaque at %1, %2").arg(x).arg(y)));
        }
    }
}

void TstAssets::pointerPointsUp_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("KZ") << "KZ.bmp";
    QTest::newRow("ARK") << "ARK.bmp";
}

void TstAssets::pointerPointsUp()
{
    QFETCH(QString, file);
    const Bitmap24 layer(ReadAsset(file));
    QCOMPARE(layer.Width(), 432);
    // The starting values lie outside the picture, so a wholly see-through layer keeps topX at -1
    // and fails the first check after the scan.
    int topX = -1;
    int topY = layer.Height();
    int leftmost = layer.Width();
    int rightmost = -1;
    for (int y = 0; y < layer.Height(); ++y) {
        for (int x = 0; x < layer.Width(); ++x) {
            if (layer.Clear(x, y))
                continue;
            // Rows are scanned from the top and pixels from the left, so this holds once only, at
            // the leftmost opaque pixel of the highest row.
            if (y < topY) {
                topY = y;
                topX = x;
            }
            leftmost = std::min(leftmost, x);
            rightmost = std::max(rightmost, x);
        }
    }
    // Its tip reaches the card's marks straight above the centre; the rest hugs the vertical.
    QVERIFY2(std::abs(topX - kCentre) <= 1, qPrintable(QString::number(topX)));
    // More than 186 pixels above the centre, which puts the tip in row 29 or higher.
    QVERIFY2(kCentre - topY > kCardMarks - 10, qPrintable(QString::number(topY)));
    QVERIFY(kCentre - leftmost < 40);
    QVERIFY(rightmost - kCentre < 40);
}

void TstAssets::faceCentredOnTurningPoint()
{
    const Bitmap24 face(ReadAsset(QStringLiteral("Fon.bmp")));
    QVERIFY(face.Width() <= 507 && face.Height() <= 507);
    // The dark ring around the card ends at one distance from (256, 256) on all four sides.
    const int c = 40 + kCentre;
    // Right, left, down and up, as steps of one pixel.
    const std::array<QPoint, 4> directions = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    QList<int> ends;
    for (const QPoint d : directions) {
        int end = 0;
        // Keeps the last dark radius, so lighter pixels on the way do not end the search. The
        // furthest points are 256 + 246 = 502 and 256 - 246 = 10, inside a face of 507 pixels.
        for (int r = 150; r <= 246; ++r) {
            if (Lightest(face.Pixel(c + r * d.x(), c + r * d.y())) < 40)
                end = r;
        }
        ends << end;
    }
    // The first direction is the measure for the others, so it has to be sound itself; with no
    // dark pixel found it would be 0.
    QVERIFY2(ends[0] > 204, qPrintable(QString::number(ends[0])));
    for (int end : ends)
        QVERIFY2(std::abs(end - ends[0]) <= 1, qPrintable(QString::number(end)));
}

void TstAssets::aboutPicture()
{
    const QByteArray b = ReadAsset(QStringLiteral("about.jpg"));
    QVERIFY(!b.isEmpty());
    const JpegHeader h = ReadJpegHeader(b);
    QVERIFY(h.read);
    QVERIFY(h.jfif);
    QVERIFY(h.progressive);
    QCOMPARE(h.width, 400);
    QCOMPARE(h.height, 300);
    QCOMPARE(h.components, 3);
    QCOMPARE(h.precision, 8);
}

void TstAssets::programIcon()
{
    const QByteArray b = ReadAsset(QStringLiteral("mainicon.ico"));
    // 6 bytes of icon directory, one entry of 16, and the info header of 40.
    QVERIFY(b.size() >= 22 + 40);
    QCOMPARE(U16(b, 0), 0u);
    QCOMPARE(U16(b, 2), 1u);
    QCOMPARE(U16(b, 4), 1u);
    QCOMPARE(static_cast<uint8_t>(b[6]), 32);
    QCOMPARE(static_cast<uint8_t>(b[7]), 32);
    QCOMPARE(static_cast<uint8_t>(b[8]), 16);
    QCOMPARE(U16(b, 12), 4u);
    // The entry's last two fields are the image's length, at 14, and its offset in the file, at
    // 18.
    const qsizetype at = U32(b, 18);
    const InfoHeader info = ReadInfoHeader(b, at);
    QCOMPARE(info.size, 40u);
    QCOMPARE(info.width, 32);
    QCOMPARE(info.height, 64); // colour bitmap and AND mask
    QCOMPARE(info.bitCount, 4u);
    QVERIFY(HasStandardPalette(b, at + 40));
    // Past the info header and 16 palette entries of 4 bytes.
    const qsizetype pixels = at + 40 + 64;
    const qsizetype mask = pixels + Stride(32, 4) * 32;
    // 40 + 64 + 512 + 128 = 744 bytes: header, palette, 32 colour rows of 16 bytes and 32 mask
    // rows of 4.
    QCOMPARE(U32(b, 14), static_cast<uint32_t>(40 + 64 + Stride(32, 4) * 32 + 4 * 32));
    QCOMPARE(b.size(), mask + 4 * 32);

    // A set mask bit means see-through. Mask rows are stored bottom-up too, with the leftmost
    // pixel in the highest bit: x = 10 is tested with 0x20 in byte 1 of its row.
    const auto clear = [&](int x, int y) {
        const auto byte = static_cast<uint8_t>(b[mask + (31 - y) * 4 + x / 8]);
        return (byte & (0x80 >> (x % 8))) != 0;
    };
    QVERIFY(clear(0, 0) && clear(31, 0) && clear(0, 31) && clear(31, 31));
    QVERIFY(!clear(16, 16));
    QSet<int> used;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // See-through pixels are left out, since a colour index under the mask is not visible
            // and must not count as used.
            if (!clear(x, y))
                used << Index4(b, pixels, 32, 32, x, y);
        }
    }
    QVERIFY(used.contains(0));  // black face
    QVERIFY(used.contains(15)); // white marks and pointer
    QVERIFY(used.contains(11)); // yellow needle
}

void TstAssets::largerIcons_data()
{
    QTest::addColumn<int>("size");
    for (int size : {32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TstAssets::largerIcons()
{
    QFETCH(int, size);
    const QImage icon(AssetPath(QStringLiteral("icons/vilor3-%1.png").arg(size)));
    // A picture that fails to load has size 0 by 0 and stops here, before its pixels are read.
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    const int last = size - 1;
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(last, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(0, last)), 0);
    QCOMPARE(qAlpha(icon.pixel(last, last)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

void TstAssets::buttonPicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<int>>("colours"); // palette indices the picture must show
    // In kPalette16, 10 is bright green, 9 red, 14 cyan, 12 blue, 8 grey and 0 black.
    QTest::newRow("left arrow") << "left-arrow.bmp" << QList<int>{10, 0};
    QTest::newRow("right arrow") << "right-arrow.bmp" << QList<int>{10, 0};
    QTest::newRow("aircraft") << "aircraft.bmp" << QList<int>{14, 12, 8, 0};
    QTest::newRow("cross") << "cross.bmp" << QList<int>{9, 0};
}

void TstAssets::buttonPicture()
{
    QFETCH(QString, file);
    QFETCH(QList<int>, colours);
    const QByteArray b = ReadAsset(file);
    QVERIFY2(b.size() >= 54 + 64, qPrintable(file));
    QCOMPARE(b.left(2), QByteArray("BM"));
    const InfoHeader info = ReadInfoHeader(b, 14);
    QCOMPARE(info.size, 40u);
    QCOMPARE(info.width, 21);
    QCOMPARE(info.height, 21);
    QCOMPARE(info.bitCount, 4u);
    QCOMPARE(info.compression, 0u);
    QVERIFY(HasStandardPalette(b, 54));
    const qsizetype pixels = U32(b, 10);
    // Nothing may follow the pixels: 21 pixels at 4 bits take 11 bytes, padded to 12, so 252 bytes
    // in all.
    QCOMPARE(b.size(), pixels + Stride(21, 4) * 21);

    constexpr int kWhite = 15;
    // The bottom left pixel, which is the first one stored.
    QCOMPARE(Index4(b, pixels, 21, 21, 0, 20), kWhite);
    QSet<int> used;
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 21; ++x)
            used << Index4(b, pixels, 21, 21, x, y);
    }
    // Only the listed colours are required; others may appear as well.
    for (int colour : colours)
        QVERIFY2(used.contains(colour), qPrintable(QString::number(colour)));
}

void TstAssets::resourceList()
{
    QFile qrc(AssetPath(QStringLiteral("resources.qrc")));
    QVERIFY(qrc.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&qrc);
    QStringList prefixes;
    QStringList files;
    // atEnd also becomes true on a parse error, so the loop ends on broken XML and the error is
    // checked afterwards.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("qresource"))
            prefixes << xml.attributes().value(QLatin1String("prefix")).toString();
        else if (xml.name() == QLatin1String("file"))
            files << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(prefixes, QStringList{QStringLiteral("/")});
    const QStringList expected = {"about.jpg",       "mainicon.ico", "left-arrow.bmp",
                                  "right-arrow.bmp", "aircraft.bmp", "cross.bmp"};
    // The order of the entries counts, as well as their names.
    QCOMPARE(files, expected);
    for (const QString &f : files)
        QVERIFY2(QFile::exists(AssetPath(f)), qPrintable(f));
}

// QImage works without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TstAssets)
#include "tst_assets.moc"
