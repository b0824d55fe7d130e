// SPDX-License-Identifier: MIT
// The picture generator: draws every picture of the program into the folder it is given.
#include "tools/assetgen.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

namespace {

void SavePng(const QImage &image, const QString &path)
{
    if (!image.save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
}

void WriteAll(const QDir &out)
{
    if (!out.mkpath(QStringLiteral("icons")))
        throw std::runtime_error("cannot create " + out.filePath("icons").toStdString());

    const TDialPictures dial = DrawDialImages();
    WriteBmp24(out.filePath(QStringLiteral("Fon.bmp")), dial.fon);
    WriteBmp24(out.filePath(QStringLiteral("MK.bmp")), dial.flat[0]);
    WriteBmp24(out.filePath(QStringLiteral("KZ.bmp")), dial.flat[1]);
    WriteBmp24(out.filePath(QStringLiteral("ARK.bmp")), dial.flat[2]);
    WriteProgressiveJpeg(out.filePath(QStringLiteral("about.jpg")), DrawAbout(dial), 90);
    WriteBmp24(out.filePath(QStringLiteral("installer.bmp")), DrawInstallerPicture(dial));

    const TIndexedPicture icon = IndexedIcon();
    WriteIco4(out.filePath(QStringLiteral("mainicon.ico")), icon);
    SavePng(ToImage(icon), out.filePath(QStringLiteral("icons/vilor3-32.png")));
    // Every size the desktop asks of a program file, each drawn for its size; 128 pixels only
    // for the Linux desktops' icon theme.
    std::vector<QImage> others;
    for (int size : {16, 20, 24, 40, 48, 64, 128, 256}) {
        const QImage image = size <= 24 ? DrawSmallIcon(size) : DrawIcon(size);
        SavePng(image, out.filePath(QStringLiteral("icons/vilor3-%1.png").arg(size)));
        if (size != 128)
            others.push_back(image);
    }
    // Beside the design's 16-colour image, the 32-pixel one with soft edges that Windows takes
    // wherever the display has more colours.
    const QImage argb32 = DrawIcon(32);
    SavePng(argb32, out.filePath(QStringLiteral("icons/vilor3-32-argb.png")));
    others.push_back(argb32);
    WriteProgramIcon(out.filePath(QStringLiteral("vilor3.ico")), icon, others);

    WriteBmp4(out.filePath(QStringLiteral("left-arrow.bmp")), LeftArrow());
    WriteBmp4(out.filePath(QStringLiteral("right-arrow.bmp")), RightArrow());
    WriteBmp4(out.filePath(QStringLiteral("aircraft.bmp")), Aircraft());
    WriteBmp4(out.filePath(QStringLiteral("cross.bmp")), Cross());
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing needs fonts but never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen OUTPUT-FOLDER\n");
        return 2;
    }
    try {
        WriteAll(QDir(QString::fromLocal8Bit(argv[1])));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
