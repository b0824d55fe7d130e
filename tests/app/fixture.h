// SPDX-License-Identifier: MIT
// A working directory with small dial images, the main and About windows made as the
// program makes them, and the frame that the window tests share.
#pragma once

#include "app/aboutform.h"
#include "app/mainform.h"
#include "dial/dial.h"
#include "tests/app/drive.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <memory>

/// Layers of LayerSize x LayerSize, so the centre of rotation on the window is CentreOnWindow.
constexpr int LayerSize = 160;
constexpr int CentreOnWindow = SceneLeft + LayerLeft + LayerSize / 2;

/// Writes "Fon.bmp", "MK.bmp", "KZ.bmp" and "ARK.bmp" into dir: a grey face and three layers
/// with pure black corners and a coloured bar pointing up from the centre.
inline void WriteDialImages(const QString &dir)
{
    QImage face(LayerSize + 80, LayerSize + 80, QImage::Format_RGB32);
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            face.setPixel(x, y, qRgb(100 + x % 50, 90 + y % 60, 80));
    face.save(dir + QStringLiteral("/Fon.bmp"), "BMP");
    const QRgb colours[3] = {qRgb(250, 250, 250), qRgb(250, 200, 0), qRgb(0, 220, 90)};
    const char *names[3] = {"/MK.bmp", "/KZ.bmp", "/ARK.bmp"};
    for (int k = 0; k < 3; ++k) {
        QImage layer(LayerSize, LayerSize, QImage::Format_RGB32);
        layer.fill(qRgb(0, 0, 0));
        for (int y = 3; y <= LayerSize / 2; ++y)
            for (int x = LayerSize / 2 - 1 - k; x <= LayerSize / 2 + 1 + k; ++x)
                layer.setPixel(x, y, colours[k]);
        layer.save(dir + QString::fromLatin1(names[k]), "BMP");
    }
}

/// The two windows of the program in a working directory of their own.
class TProgram
{
  public:
    explicit TProgram(bool withImages = true)
    {
        if (withImages)
            WriteDialImages(dir.path());
        // The dial's state outlives a window; each program starts from a fresh one.
        ResetDial();
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        about.reset(fmAbout = new TfmAbout);
    }
    ~TProgram()
    {
        main.reset();
        about.reset();
        QDir::setCurrent(previous);
    }
    void CreateMain() { main.reset(new TfmMain); }

    QTemporaryDir dir;
    QString previous;
    std::unique_ptr<TfmAbout> about;
    std::unique_ptr<TfmMain> main;
};

/// The window tests' frame: the style the program runs in.
class TWindowTest : public QObject
{
    Q_OBJECT
  protected slots:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    }
};

/// A window test whose every test function starts with a fresh program, its main window shown
/// and active, its first paint taken up.
class TRunningProgramTest : public TWindowTest
{
    Q_OBJECT
  protected slots:
    void init()
    {
        program = std::make_unique<TProgram>();
        program->CreateMain();
        QVERIFY(StartMain());
    }
    void cleanup() { program.reset(); }

  protected:
    std::unique_ptr<TProgram> program;
};
