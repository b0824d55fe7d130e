// SPDX-License-Identifier: MIT
// Tests of start-up, the windows, the error box and the ending of the program.
#include "tests/app/fixture.h"
#include "tests/systemfiles.h"

#include "app/startup.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/groupbox.h"
#include "toolkit/widgets/imagecontrol.h"
#include "toolkit/widgets/speedbutton.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

// Checks the program around the dial: its title and error texts, where its windows open, the order
// of start-up, the about window that doubles as the splash, and closing. TProgram prepares the
// image folder and the about window, and CreateMain() then makes the main window and loads the
// images. A modal box or an event loop blocks the caller, so the code that must act meanwhile is
// put on a timer before the blocking call. The windows are reached through the globals fmMain and
// fmAbout.
class TestShell : public TWindowTest
{
    Q_OBJECT
  private slots:
    void title_data();
    void title();
    void errorText_data();
    void errorText();
    void centring_data();
    void centring();
    void startUpLoadsAndCentres();
    void startUpOrderWithSplash();
    void missingImageShowsErrorAndKeepsDesignPosition();
    void aboutShowsCentredOnceAndHidesOnClick();
    void dialAtRestOnWindow();
    void sizeStaysFixed();
    void quitInsideNestedRunWaitsForMainLoop();
    void splashPresentedBeforeItReturns();
};

void TestShell::title_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    // The title is the file's name without its folders, cut at the first full stop, with a capital
    // first letter and the rest in lower case.
    QTest::newRow("program") << "/usr/bin/vilor3"
                             << "Vilor3";
    QTest::newRow("upper case") << "/opt/VILOR3"
                                << "Vilor3";
    // Cut at the first full stop, not the last: demo.run.exe gives Demo, not Demo.run.
    QTest::newRow("first full stop") << "demo.run.exe"
                                     << "Demo";
#ifdef Q_OS_WIN
    // Built only on Windows, where a backslash separates folders; elsewhere it is an ordinary
    // character of a file name.
    QTest::newRow("Windows path") << "C:\\Program Files\\ВИЛОР-3\\vilor3.exe"
                                  << "Vilor3";
    QTest::newRow("upper-case extension") << "D:/VILOR3.EXE"
                                          << "Vilor3";
#endif
}

void TestShell::title()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(DefaultTitle(file), title);
}

void TestShell::errorText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    // A full stop is added after a last letter or digit, as in Code 7 to Code 7. with its stop,
    // while a text ending in a full stop or a quotation mark is left as it is.
    QTest::newRow("letter") << "Stream read error"
                            << "Stream read error.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("quote") << "Cannot open \"x\""
                           << "Cannot open \"x\"";
    QTest::newRow("digit") << "Code 7"
                           << "Code 7.";
    QTest::newRow("empty") << ""
                           << "";
}

void TestShell::errorText()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorBoxText(message), text);
}

void TestShell::centring_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("clamp");
    QTest::addColumn<int>("pos");
    // Half the difference, which may be negative: (640 - 714) / 2 = -37, so a window too large for
    // the screen hangs over both edges equally.
    QTest::newRow("main on 640") << 640 << 714 << false << -37;
    QTest::newRow("about on 640") << 640 << 400 << true << 120;
    QTest::newRow("main on 1024") << 1024 << 714 << false << 155;
    // 1025 - 714 = 311, and the half of 155.5 is cut to 155.
    QTest::newRow("odd difference truncates") << 1025 << 714 << false << 155;
    QTest::newRow("main height on 480") << 480 << 554 << false << -37;
    // (300 - 400) / 2 would be -50; clamping raises it to 0, so the window's start stays on the
    // screen.
    QTest::newRow("about clamped") << 300 << 400 << true << 0;
}

void TestShell::centring()
{
    QFETCH(int, screen);
    QFETCH(int, window);
    QFETCH(bool, clamp);
    QFETCH(int, pos);
    QCOMPARE(CentredOnScreen(screen, window, clamp), pos);
}

void TestShell::startUpLoadsAndCentres()
{
    TProgram program;
    QVERIFY(!fmAbout->isVisible());
    program.CreateMain();
    QCOMPARE(CenterX, LayerSize / 2);
    QCOMPARE(CenterY, LayerSize / 2);
    for (int k = MK; k <= ARK; ++k) {
        QCOMPARE(LayerAngle[k], 0.0f);
        QCOMPARE(DrawnAngle[k], 0.0f);
        QVERIFY(Layers[k].Turned.Transparent());
        // At angle 0 the turned picture must equal its source pixel for pixel.
        QCOMPARE(Layers[k].Turned.Image(), Layers[k].Source.Image());
    }
    QCOMPARE(Scene.Image(), Background.Image());
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // Only the screen's size enters the sum, so this holds where the primary screen starts at 0,
    // 0.
    QCOMPARE(fmMain->pos(), QPoint((screen.width() - 714) / 2, (screen.height() - 554) / 2));
    QCOMPARE(fmMain->windowTitle(), QStringLiteral("Демонстрация работы ВИЛОР-3"));
}

void TestShell::startUpOrderWithSplash()
{
    // A missing layer makes the creation handler show its error box: the splash must be up,
    // painted, while the box is open; the loop then shows the main window and hides the splash.
    QTemporaryDir dir;
    WriteDialImages(dir.path());
    QFile::remove(dir.filePath(QStringLiteral("ARK.bmp")));
    const QString previous = QDir::currentPath();
    // The folder without ARK.bmp becomes the working folder for the run, so that the load fails on
    // the last layer.
    QDir::setCurrent(dir.path());
    bool splashUp = false, decoded = false, mainHidden = false;
    QTimer watch;
    // RunProgram() does not return until the program ends, so the box is looked for from a timer.
    // Until it opens there is no active modal widget and the tick does nothing.
    connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        // Stopped before the box is accepted, so that no later tick takes its readings again.
        watch.stop();
        splashUp = fmAbout->isVisible();
        decoded = fmAbout->imAbout->Picture()->IsDecoded();
        mainHidden = !fmMain->isVisible();
        box->accept();
        // Runs after the box has been accepted, when the main window should have taken the
        // splash's place. Closing that window ends the loop and lets RunProgram() return.
        QTimer::singleShot(0, [] {
            QVERIFY(fmMain->isVisible());
            QVERIFY(!fmAbout->isVisible());
            // The failed load also skipped the centring, so the window stays at its design
            // position.
            QCOMPARE(fmMain->pos(), QPoint(238, 150));
            fmMain->close();
        });
    });
    watch.start(10);
    const int result = RunProgram();
    // Restored before the checks, since a failing one returns at once and would leave later tests
    // in a folder about to be deleted.
    QDir::setCurrent(previous);
    QCOMPARE(result, 0);
    QVERIFY(splashUp);
    QVERIFY(decoded);
    QVERIFY(mainHidden);
    // The main window is gone and its pointer cleared by the time RunProgram() returns.
    QVERIFY(fmMain == nullptr);
}

void TestShell::missingImageShowsErrorAndKeepsDesignPosition()
{
    TProgram program;
    QFile::remove(program.dir.filePath(QStringLiteral("KZ.bmp")));
    QString text, caption;
    // Queued before CreateMain(), which blocks inside the box; the box's own event loop then runs
    // this and accepts it.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        text = box->text();
        caption = box->windowTitle();
        QCOMPARE(box->icon(), QMessageBox::Critical);
        box->accept();
    });
    program.CreateMain();
    QCOMPARE(text,
             CannotOpenText(program.dir.filePath(QStringLiteral("KZ.bmp")), MissingFileReason()) +
                 QLatin1Char('.'));
    QCOMPARE(caption, ApplicationTitle());
    QCOMPARE(fmMain->pos(), QPoint(238, 150));
    QVERIFY(!Background.Empty());
    QVERIFY(!Scene.Empty());
    // Loading stops at the first failure and keeps what came before: the background and the MK
    // layer are there, KZ is empty, and the later steps, turning the layers and setting the
    // centre, have not run.
    QVERIFY(!Layers[MK].Source.Empty());
    QVERIFY(Layers[KZ].Source.Empty());
    QVERIFY(Layers[MK].Turned.Empty());
    QCOMPARE(CenterX, 0);
    // The window still opens and works with what was loaded.
    fmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(fmMain));
    QTest::mouseClick(fmMain->windowHandle(), Qt::LeftButton, {}, QPoint(300, 100));
    QCoreApplication::processEvents();
}

void TestShell::aboutShowsCentredOnceAndHidesOnClick()
{
    TProgram program;
    program.CreateMain();
    fmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(fmMain));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QCOMPARE(fmAbout->size(), QSize(400, 300));
    // This spot lies on the button that opens the about window.
    QTest::mouseClick(fmMain->windowHandle(), Qt::LeftButton, {}, QPoint(530, 500));
    QVERIFY(fmAbout->isVisible());
    QCOMPARE(fmAbout->pos(), QPoint((screen.width() - 400) / 2, (screen.height() - 300) / 2));
    QVERIFY(QTest::qWaitForWindowExposed(fmAbout));
    QTest::mouseClick(fmAbout->windowHandle(), Qt::LeftButton, {}, QPoint(200, 150));
    QVERIFY(!fmAbout->isVisible());
    // Moved away from the centre to show that only the first showing centres the window: the
    // second must leave it at 10, 20.
    fmAbout->move(10, 20);
    QTest::mouseClick(fmMain->windowHandle(), Qt::LeftButton, {}, QPoint(530, 500));
    QVERIFY(fmAbout->isVisible());
    QCOMPARE(fmAbout->pos(), QPoint(10, 20));
    // A right click on the picture is no click.
    QTest::mouseClick(fmAbout->windowHandle(), Qt::RightButton, {}, QPoint(200, 150));
    QVERIFY(fmAbout->isVisible());
}

// Rebuilds the expected dial by hand and compares it with the window. The background starts at 8,
// 8 in the window and each layer lies 40 pixels further in. The layers go on in the order MK to
// ARK, so a later one covers an earlier one.
void TestShell::dialAtRestOnWindow()
{
    TProgram program;
    program.CreateMain();
    fmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(fmMain));
    QCoreApplication::processEvents();
    const QImage shown =
        fmMain->grab(QRect(8, 8, Background.Width(), Background.Height())).toImage();
    QImage expected = Background.Image().copy();
    for (int k = MK; k <= ARK; ++k) {
        const QImage &layer = Layers[k].Source.Image();
        for (int y = 0; y < layer.height(); ++y)
            for (int x = 0; x < layer.width(); ++x)
                if ((layer.pixel(x, y) & 0xffffff) != 0)
                    expected.setPixel(x + 40, y + 40, layer.pixel(x, y));
    }
    // Images of different formats compare as unequal, so the grabbed one is converted first.
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), expected);
}

void TestShell::sizeStaysFixed()
{
    TProgram program;
    program.CreateMain();
    fmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(fmMain));
    fmMain->resize(900, 700);
    QCoreApplication::processEvents();
    // The fixed size is that of the whole window, frame included; the request for 900 by 700 must
    // have no effect.
    QCOMPARE(fmMain->frameGeometry().size(), QSize(714, 554));
}

void TestShell::quitInsideNestedRunWaitsForMainLoop()
{
    TProgram program;
    program.CreateMain();
    fmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(fmMain));
    bool openAfterClose = false;
    int loopResult = -1;
    // The close arrives inside a redraw's event run; the window must outlast it.
    QTimer::singleShot(0, [&] {
        // Queued before the redraw, so that the events DrawDial() handles include this close.
        QTimer::singleShot(0, [&] { fmMain->close(); });
        // A new angle gives the redraw something to turn; the check of DrawnAngle below shows that
        // it was completed in spite of the close.
        LayerAngle[MK] = 1.0f;
        DrawDial();
        openAfterClose = fmMain->isVisible();
    });
    loopResult = QCoreApplication::exec();
    // Closing asks the main loop to end and does not hide the window at once, so it is still
    // visible both after the redraw and after the loop has returned 0.
    QVERIFY(openAfterClose);
    QVERIFY(fmMain->isVisible());
    QCOMPARE(DrawnAngle[MK], 1.0f);
    QCOMPARE(loopResult, 0);
}

void TestShell::splashPresentedBeforeItReturns()
{
    // The window system's update request follows the frame handed over; only then may the slow
    // load begin, or a compositor never shows the splash.
    TProgram program;
    fmAbout->Show();
    // Recorded on the window: an update request after the picture was painted (decoded).
    struct TWatch : QObject
    {
        bool presentedAfterPaint = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // A request that comes before the picture is decoded does not count, since the frame
            // handed over then would lack the picture.
            if (event->type() == QEvent::UpdateRequest && fmAbout->imAbout->Picture()->IsDecoded())
                presentedAfterPaint = true;
            // Lets the event go on to the window; returning true would swallow the very update
            // being watched.
            return false;
        }
    } watch;
    // Update requests go to the native window, which exists only once the form has been shown, and
    // the filter must be in place before PaintAtOnce() runs.
    fmAbout->windowHandle()->installEventFilter(&watch);
    PaintAtOnce(fmAbout);
    QVERIFY(watch.presentedAfterPaint);
    QVERIFY(fmAbout->imAbout->Picture()->IsDecoded());
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
