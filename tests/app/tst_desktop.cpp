// SPDX-License-Identifier: MIT
// Tests of the main window on the desktops it meets: sizes, maximising and full screen imposed
// by the window system, and the light face kept under a dark desktop palette.
#include "tests/app/fixture.h"

#include "toolkit/widgets/groupbox.h"
#include "toolkit/widgets/speedbutton.h"
#include "toolkit/widgets/spinedit.h"

#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

/// A palette like a dark desktop scheme's: light text on dark faces and boxes.
QPalette DarkPalette()
{
    QPalette dark(QColor(0x42, 0x42, 0x45), QColor(0x22, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
    return dark;
}

/// The contrast ratio of two colours, from 1 to 21, by their relative luminance.
double Contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The window system's own resize of the main window, past the widget's size hints.
void ImposeSize(const QSize &size)
{
    fmMain->windowHandle()->resize(size);
}

} // namespace

class TestDesktop : public TWindowTest
{
    Q_OBJECT
  private slots:
    void imposedSizeIsUndone();
    void refusedSizeIsNotFought();
    void maximiseAndFullScreenUndone_data();
    void maximiseAndFullScreenUndone();
    void lightFaceUnderDarkPalette_data();
    void lightFaceUnderDarkPalette();
};

void TestDesktop::imposedSizeIsUndone()
{
    // Another program, a tiling manager or a bare X server resizes the window itself; the
    // hints are in place already, so only asking back restores the size.
    TProgram program;
    program.CreateMain();
    QVERIFY(StartMain());
    const QRect before = fmMain->frameGeometry();
    QCOMPARE(before.size(), QSize(714, 554));
    for (const QSize imposed : {QSize(900, 700), QSize(300, 200), QSize(900, 700)}) {
        ImposeSize(imposed);
        QTRY_COMPARE(fmMain->frameGeometry(), before);
    }
}

void TestDesktop::refusedSizeIsNotFought()
{
    // A window manager that answers every request for the fixed size with its own size again.
    TProgram program;
    program.CreateMain();
    QVERIFY(StartMain());
    struct TRefusing : QObject
    {
        QSize imposed;
        int asked = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::Resize ||
                static_cast<QResizeEvent *>(event)->size() == imposed)
                return false;
            ++asked;
            ImposeSize(imposed);
            return true;
        }
    } manager;
    manager.imposed = QSize(900, 700);
    fmMain->windowHandle()->installEventFilter(&manager);
    ImposeSize(manager.imposed);
    QTRY_COMPARE(manager.asked, SnapBackAttempts);
    // And no more: that nothing comes is what is checked, so this wait is a fixed one.
    QTest::qWait(300);
    QCOMPARE(manager.asked, SnapBackAttempts);
    QCOMPARE(fmMain->size(), manager.imposed);
    // A size imposed anew is asked back anew, as often.
    manager.imposed = QSize(800, 600);
    ImposeSize(manager.imposed);
    QTRY_COMPARE(manager.asked, 2 * SnapBackAttempts);
    QTest::qWait(300);
    QCOMPARE(manager.asked, 2 * SnapBackAttempts);
    // Once the manager gives way, the window is back at its size.
    fmMain->windowHandle()->removeEventFilter(&manager);
    ImposeSize(QSize(640, 480));
    QTRY_COMPARE(fmMain->frameGeometry().size(), QSize(714, 554));
}

void TestDesktop::maximiseAndFullScreenUndone_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("maximised") << Qt::WindowMaximized;
    QTest::newRow("full screen") << Qt::WindowFullScreen;
}

void TestDesktop::maximiseAndFullScreenUndone()
{
    // Asked of the window as a title bar or a window manager does, past the widget.
    QFETCH(Qt::WindowState, state);
    TProgram program;
    program.CreateMain();
    QVERIFY(StartMain());
    const QRect before = fmMain->frameGeometry();
    fmMain->windowHandle()->setWindowStates(state);
    QTRY_COMPARE(fmMain->windowHandle()->windowStates(), Qt::WindowNoState);
    QTRY_COMPARE(fmMain->frameGeometry(), before);
    QCOMPARE(fmMain->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
    QCoreApplication::processEvents();
    QCOMPARE(fmMain->frameGeometry(), before);
    QVERIFY(fmMain->isVisible());
    // Minimising stays the user's choice.
    fmMain->windowHandle()->setWindowStates(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    QCOMPARE(fmMain->windowHandle()->windowStates(), Qt::WindowMinimized);
}

void TestDesktop::lightFaceUnderDarkPalette_data()
{
    QTest::addColumn<bool>("darkBefore");
    QTest::newRow("dark before the windows are made") << true;
    QTest::newRow("dark set while they run") << false;
}

void TestDesktop::lightFaceUnderDarkPalette()
{
    QFETCH(bool, darkBefore);
    const QPalette desktop = QApplication::palette();
    // The focused field's caret would blink between the two grabs where a start takes longer
    // than half a flash (under an emulator).
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto shown = [] {
        QCoreApplication::processEvents();
        return std::make_pair(fmMain->grab().toImage(), fmAbout->grab().toImage());
    };
    std::pair<QImage, QImage> light;
    {
        TProgram program;
        program.CreateMain();
        QVERIFY(StartMain());
        light = shown();
    }
    if (darkBefore)
        QApplication::setPalette(DarkPalette());
    TProgram program;
    program.CreateMain();
    QVERIFY(StartMain());
    if (!darkBefore)
        QApplication::setPalette(DarkPalette());
    const auto dark = shown();
    QApplication::setPalette(desktop);
    QApplication::setCursorFlashTime(flashTime);
    QVERIFY(dark.first == light.first);
    QVERIFY(dark.second == light.second);
    // The texts that the dark scheme made unreadable, against what they are drawn on.
    const auto contrast = [](QWidget *control, QPalette::ColorRole text, QPalette::ColorRole on) {
        return Contrast(control->palette().color(text), control->palette().color(on));
    };
    QVERIFY(contrast(fmMain->seMK, QPalette::Text, QPalette::Base) >= 4.5);
    QVERIFY(contrast(fmMain->sbMKSet, QPalette::ButtonText, QPalette::Button) >= 4.5);
    QVERIFY(contrast(fmMain->GroupBox4, QPalette::WindowText, QPalette::Window) >= 4.5);
    QVERIFY(contrast(fmMain->GroupBox3, QPalette::WindowText, QPalette::Window) >= 4.5);
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
