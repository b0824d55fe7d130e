// SPDX-License-Identifier: MIT
// Tests of the centring with several screens: the primary one does not start at 0, 0.
#include "tests/app/fixture.h"

#include "toolkit/widgets/application.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

class TestScreens : public TWindowTest
{
    Q_OBJECT
  private slots:
    void centredOn_data();
    void centredOn();
    void windowsOpenOnThePrimaryScreen();
};

void TestScreens::centredOn_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("clamp");
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("at the origin")
        << QRect(0, 0, 1024, 768) << QSize(714, 554) << false << QPoint(155, 107);
    QTest::newRow("right of another")
        << QRect(1280, 200, 1024, 768) << QSize(714, 554) << false << QPoint(1435, 307);
    QTest::newRow("left of the origin")
        << QRect(-1024, 0, 1024, 768) << QSize(400, 300) << true << QPoint(-712, 234);
    QTest::newRow("smaller, not clamped")
        << QRect(1920, 0, 640, 480) << QSize(714, 554) << false << QPoint(1883, -37);
    QTest::newRow("smaller, clamped to its corner")
        << QRect(1920, 100, 300, 200) << QSize(400, 300) << true << QPoint(1920, 100);
}

void TestScreens::centredOn()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, window);
    QFETCH(bool, clamp);
    QFETCH(QPoint, pos);
    QCOMPARE(CentredOn(screen, window, clamp), pos);
}

void TestScreens::windowsOpenOnThePrimaryScreen()
{
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(primary, QRect(1280, 200, 1024, 768));
    TProgram program;
    fmAbout->Show();
    QCOMPARE(fmAbout->pos(), QPoint(1280 + (1024 - 400) / 2, 200 + (768 - 300) / 2));
    fmAbout->hide();
    program.CreateMain();
    QCOMPARE(fmMain->pos(), QPoint(1280 + (1024 - 714) / 2, 200 + (768 - 554) / 2));
    QVERIFY(StartMain());
    QCOMPARE(fmMain->screen(), QGuiApplication::primaryScreen());
    QVERIFY(primary.contains(fmMain->frameGeometry()));
}

// Two screens side by side, the primary one (the first by name) on the right and lower.
int main(int argc, char **argv)
{
    // The platform's options are split at colons, so the file's name must carry no drive
    // letter: it is made in the working folder and named relative to it. The platform reads it
    // while the application is made, so it is gone before any test runs, even where the run ends
    // without returning from here (-functions).
    QTemporaryDir config(QStringLiteral("screens-XXXXXX"));
    QFile file(config.filePath(QStringLiteral("screens.json")));
    if (!config.isValid() || !file.open(QIODevice::WriteOnly))
        qFatal("Cannot write the screens' configuration");
    file.write(R"({"screens": [
        {"name": "a-primary", "x": 1280, "y": 200, "width": 1024, "height": 768},
        {"name": "b-left", "x": 0, "y": 0, "width": 1280, "height": 1024}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" +
                                   QDir::current().relativeFilePath(file.fileName()).toLocal8Bit());
    QApplication application(argc, argv);
    config.remove();
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc"
