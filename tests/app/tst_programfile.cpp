// SPDX-License-Identifier: MIT
// Tests of the Windows program file's resources: its first icon group is the program's icon, image
// for image as the icon file holds it, and the system draws it as the design's 16-colour icon.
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

  private:
    HMODULE program = nullptr;
    QString group;   ///< the name of the first icon group
    QByteArray icon; ///< the icon file the program was built with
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
    const QList<std::pair<int, int>> images{{32, 4}, {48, 32}, {64, 32}, {128, 32}, {256, 32}};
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
    // At 32 pixels the system picks the 16-colour image, and draws what Qt reads from it.
    HICON drawn =
        static_cast<HICON>(::LoadImageW(program, reinterpret_cast<const wchar_t *>(group.utf16()),
                                        IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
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

QTEST_GUILESS_MAIN(TestProgramFile)
#include "tst_programfile.moc"
