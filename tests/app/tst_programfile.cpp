// SPDX-License-Identifier: MIT
// Tests of the Windows program file's resources: its first icon group is the program's icon, image
// for image as the icon file holds it, the system draws its 16-colour image as the design's icon
// and takes the 32-bit image at 32 pixels; its version, as the system's own version calls read it
// for Explorer's Details.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>

namespace {

/// A file of the build or source tree, from the folder of this test's program.
QString FromTest(const char *relative)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(relative));
}

quint32 U16(const QByteArray &b, qsizetype at)
{
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8;
}

quint32 U32(const QByteArray &b, qsizetype at)
{
    return U16(b, at) | U16(b, at + 2) << 16;
}

/// The bytes of a resource of the module, empty if it has none such.
QByteArray Resource(HMODULE module, const wchar_t *name, const wchar_t *type)
{
    HRSRC found = ::FindResourceW(module, name, type);
    if (found == nullptr)
        return QByteArray();
    HGLOBAL loaded = ::LoadResource(module, found);
    const void *bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return QByteArray();
    return QByteArray(static_cast<const char *>(bytes), qsizetype(::SizeofResource(module, found)));
}

BOOL CALLBACK TakeFirst(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR into)
{
    auto *first = reinterpret_cast<QString *>(into);
    *first = IS_INTRESOURCE(name) ? QStringLiteral("#%1").arg(quintptr(name))
                                  : QString::fromWCharArray(name);
    return FALSE; // the first is all that is asked for
}

/// The icon drawn by the system at 32 x 32 over white, as an image.
QImage DrawnOnWhite(HICON icon)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 32;
    info.bmiHeader.biHeight = -32; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    QImage image;
    if (bitmap != nullptr) {
        HGDIOBJ before = ::SelectObject(dc, bitmap);
        std::memset(bits, 0xff, 32 * 32 * 4);
        if (::DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL))
            image = QImage(static_cast<const uchar *>(bits), 32, 32, QImage::Format_RGB32).copy();
        ::SelectObject(dc, before);
        ::DeleteObject(bitmap);
    }
    ::DeleteDC(dc);
    return image;
}

} // namespace

class TestProgramFile : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstIconGroupIsTheProgramIcon();
    void iconImages_data();
    void iconImages();
    void drawnAsTheDesignIcon();
    void softImageTakenAt32();
    void fixedVersion();
    void versionTexts_data();
    void versionTexts();

  private:
    HMODULE program = nullptr;
    QString group;      ///< the name of the first icon group
    QByteArray icon;    ///< the icon file the program was built with
    QByteArray version; ///< the program's version resource, as GetFileVersionInfoW gives it
};

void TestProgramFile::initTestCase()
{
    const QString path = QDir::toNativeSeparators(FromTest(VILOR_PROGRAM_FROM_TEST));
    program = ::LoadLibraryExW(reinterpret_cast<const wchar_t *>(path.utf16()), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    QVERIFY2(program != nullptr, qPrintable(path));
    ::EnumResourceNamesW(program, RT_GROUP_ICON, TakeFirst, reinterpret_cast<LONG_PTR>(&group));
    QFile file(FromTest(VILOR_ICON_FROM_TEST));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    icon = file.readAll();
    QVERIFY(icon.size() > 6);

    const auto *name = reinterpret_cast<const wchar_t *>(path.utf16());
    const DWORD size = ::GetFileVersionInfoSizeW(name, nullptr);
    QVERIFY2(size > 0, "the program file has no version resource");
    version.resize(size);
    QVERIFY(::GetFileVersionInfoW(name, 0, size, version.data()));
}

void TestProgramFile::cleanupTestCase()
{
    if (program != nullptr)
        ::FreeLibrary(program);
}

void TestProgramFile::firstIconGroupIsTheProgramIcon()
{
    // Explorer and the taskbar show the first group; its directory is the icon file's.
    QCOMPARE(group, QStringLiteral("IDI_ICON1"));
    const QByteArray dir =
        Resource(program, reinterpret_cast<const wchar_t *>(group.utf16()), RT_GROUP_ICON);
    QVERIFY(dir.size() >= 6);
    QCOMPARE(U16(dir, 0), 0u);
    QCOMPARE(U16(dir, 2), 1u); // icons
    QCOMPARE(U16(dir, 4), U16(icon, 4));
    QCOMPARE(dir.size(), 6 + 14 * qsizetype(U16(icon, 4)));
}

void TestProgramFile::iconImages_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("side"); // pixels
    QTest::addColumn<int>("bitCount");
    const QList<std::pair<int, int>> images{{32, 4},  {16, 32}, {20, 32},  {24, 32}, {40, 32},
                                            {48, 32}, {64, 32}, {256, 32}, {32, 32}};
    for (int i = 0; i < images.size(); ++i)
        QTest::addRow("%d x %d, %d bits", images[i].first, images[i].first, images[i].second)
            << i << images[i].first << images[i].second;
}

void TestProgramFile::iconImages()
{
    // Each image of the group is a resource of its own, with the icon file's bytes.
    QFETCH(int, entry);
    QFETCH(int, side);
    QFETCH(int, bitCount);
    const QByteArray dir =
        Resource(program, reinterpret_cast<const wchar_t *>(group.utf16()), RT_GROUP_ICON);
    QVERIFY(dir.size() >= 6 + 14 * (entry + 1));
    const qsizetype at = 6 + 14 * entry, inFile = 6 + 16 * entry;
    QCOMPARE(uchar(dir[at]), uchar(side & 0xff)); // 256 is written as 0
    QCOMPARE(uchar(dir[at + 1]), uchar(side & 0xff));
    QCOMPARE(U16(dir, at + 6), quint32(bitCount));
    QCOMPARE(dir.mid(at, 12), icon.mid(inFile, 12)); // the same fields as the file's directory
    const QByteArray image = Resource(program, MAKEINTRESOURCEW(U16(dir, at + 12)), RT_ICON);
    QCOMPARE(image.size(), qsizetype(U32(icon, inFile + 8)));
    QVERIFY(image == icon.mid(U32(icon, inFile + 12), image.size()));
}

void TestProgramFile::drawnAsTheDesignIcon()
{
    // The 16-colour image, the group's first, as the system draws it: what Qt reads from it.
    const QByteArray dir =
        Resource(program, reinterpret_cast<const wchar_t *>(group.utf16()), RT_GROUP_ICON);
    QVERIFY(dir.size() >= 6 + 14);
    QCOMPARE(U16(dir, 6 + 6), 4u);
    QByteArray image = Resource(program, MAKEINTRESOURCEW(U16(dir, 6 + 12)), RT_ICON);
    QVERIFY(!image.isEmpty());
    HICON drawn =
        ::CreateIconFromResourceEx(reinterpret_cast<PBYTE>(image.data()), DWORD(image.size()), TRUE,
                                   0x00030000, 32, 32, LR_DEFAULTCOLOR);
    QVERIFY(drawn != nullptr);
    const QImage system = DrawnOnWhite(drawn);
    ::DestroyIcon(drawn);
    QCOMPARE(system.size(), QSize(32, 32));
    QFile designFile(FromTest(VILOR_DESIGN_ICON_FROM_TEST));
    QVERIFY(designFile.open(QIODevice::ReadOnly));
    const QImage design = QImage::fromData(designFile.readAll(), "ICO");
    QCOMPARE(design.size(), QSize(32, 32));
    QImage onWhite(32, 32, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        QPainter p(&onWhite);
        p.drawImage(0, 0, design);
    }
    QCOMPARE(system, onWhite);
}

void TestProgramFile::softImageTakenAt32()
{
    // Where the display has more than 16 colours, the system takes the 32-bit image at 32
    // pixels, with its soft edges, and not the design's.
    QByteArray dir =
        Resource(program, reinterpret_cast<const wchar_t *>(group.utf16()), RT_GROUP_ICON);
    const int taken = ::LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(dir.data()), TRUE, 32,
                                                    32, LR_DEFAULTCOLOR);
    QVERIFY(taken != 0);
    int soft = 0;
    for (qsizetype at = 6; at + 14 <= dir.size(); at += 14) {
        if (uchar(dir[at]) == 32 && U16(dir, at + 6) == 32)
            soft = int(U16(dir, at + 12));
    }
    QVERIFY2(soft != 0, "no 32-bit image of 32 pixels");
    QCOMPARE(taken, soft);
}

void TestProgramFile::fixedVersion()
{
    // The numbers Windows compares, from the project's version, on a window program.
    void *value = nullptr;
    UINT length = 0;
    QVERIFY(::VerQueryValueW(version.data(), L"\\", &value, &length));
    QCOMPARE(length, UINT(sizeof(VS_FIXEDFILEINFO)));
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    QCOMPARE(fixed->dwSignature, DWORD(0xfeef04bd));
    const QString built = QStringLiteral("%1.%2.%3.%4")
                              .arg(HIWORD(fixed->dwFileVersionMS))
                              .arg(LOWORD(fixed->dwFileVersionMS))
                              .arg(HIWORD(fixed->dwFileVersionLS))
                              .arg(LOWORD(fixed->dwFileVersionLS));
    qInfo("File version %s", qPrintable(built));
    QCOMPARE(built, QStringLiteral(VILOR_PROJECT_VERSION ".0"));
    QCOMPARE(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    QCOMPARE(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    QCOMPARE(fixed->dwFileType, DWORD(VFT_APP));
    QCOMPARE(fixed->dwFileFlags & fixed->dwFileFlagsMask, DWORD(0)); // a release, no debug build
}

void TestProgramFile::versionTexts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected"); // empty: any text but none
    QTest::newRow("product name") << "ProductName" << QStringLiteral("ВИЛОР-3");
    QTest::newRow("product version") << "ProductVersion" << QStringLiteral(VILOR_PROJECT_VERSION);
    QTest::newRow("file version") << "FileVersion" << QStringLiteral(VILOR_PROJECT_VERSION);
    QTest::newRow("original name") << "OriginalFilename" << QStringLiteral("vilor3.exe");
    QTest::newRow("description") << "FileDescription" << QString();
    QTest::newRow("copyright") << "LegalCopyright" << QString();
}

void TestProgramFile::versionTexts()
{
    // Looked up as Explorer does: under the first language and code page the file names.
    QFETCH(QString, field);
    QFETCH(QString, expected);
    void *value = nullptr;
    UINT length = 0;
    QVERIFY(::VerQueryValueW(version.data(), L"\\VarFileInfo\\Translation", &value, &length));
    QVERIFY(length >= 4);
    const auto *translation = static_cast<const WORD *>(value);
    const QString key = QStringLiteral("\\StringFileInfo\\%1%2\\%3")
                            .arg(translation[0], 4, 16, QLatin1Char('0'))
                            .arg(translation[1], 4, 16, QLatin1Char('0'))
                            .arg(field);
    QVERIFY2(::VerQueryValueW(version.data(), reinterpret_cast<const wchar_t *>(key.utf16()),
                              &value, &length),
             qPrintable(key));
    const QString text = QString::fromWCharArray(static_cast<const wchar_t *>(value)).trimmed();
    qInfo("%s: %s", qPrintable(field), qPrintable(text));
    if (expected.isEmpty())
        QVERIFY(!text.isEmpty());
    else
        QCOMPARE(text, expected);
}

QTEST_GUILESS_MAIN(TestProgramFile)
#include "tst_programfile.moc"
