// SPDX-License-Identifier: MIT
// Tests of the window's own frame, forced on as the tests' switch does on any platform: where
// minimise and close take a click and what a click on them does, the client area's origin for
// the controls, the canvas and the clicks, and the window's outer size round its client area.
#include "toolkit/images/image.h"
#include "toolkit/widgets/form.h"
#include "toolkit/widgets/titlebar.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

/// A window of one size, or a borderless one, with a push button at its client area's top left.
class TButtonForm : public TForm
{
  public:
    explicit TButtonForm(TBorderStyle style = TBorderStyle::Single,
                         TCloseAction action = TCloseAction::Hide)
        : TForm(style, action), Button(new QPushButton(QStringLiteral("B"), this))
    {
        Button->setGeometry(0, 0, 40, 20);
        DoCreate();
    }
    QPushButton *const Button;
};

/// A shown window of 300 x 200, its first paints taken up.
bool ShowAndWait(TForm &form)
{
    form.resize(300, 200);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    QCoreApplication::processEvents();
    return true;
}

/// The middles of the buttons of a window 300 pixels wide.
const QPoint Close(283, 15);
const QPoint Minimise(260, 15);

} // namespace

class TestTitleBar : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void buttonAt_data();
    void buttonAt();
    void titleButtons_data();
    void titleButtons();
    void closeKeepsTheCloseRules_data();
    void closeKeepsTheCloseRules();
    void clicksReachTheClientArea_data();
    void clicksReachTheClientArea();
    void controlsAndCanvasBelowTheTitle();
    void outerSize_data();
    void outerSize();
};

void TestTitleBar::initTestCase()
{
    // The switch, read as each window is made.
    qputenv("VILOR_OWN_FRAME", "1");
    // As in the program: a hidden window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestTitleBar::buttonAt_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("button");

    const QSize main(714, 554);
    const int none = int(TTitleButton::None);
    const int minimise = int(TTitleButton::Minimise);
    const int close = int(TTitleButton::Close);
    // Close is the 18-pixel square 8 pixels from the right, minimise 5 pixels to its left.
    QTest::newRow("close, middle") << main << QPoint(696, 15) << close;
    QTest::newRow("close, top left corner") << main << QPoint(688, 6) << close;
    QTest::newRow("close, bottom right corner") << main << QPoint(705, 23) << close;
    QTest::newRow("right of close") << main << QPoint(706, 15) << none;
    QTest::newRow("below close") << main << QPoint(696, 24) << none;
    QTest::newRow("above close") << main << QPoint(696, 5) << none;
    QTest::newRow("between the buttons") << main << QPoint(685, 15) << none;
    QTest::newRow("minimise, middle") << main << QPoint(673, 15) << minimise;
    QTest::newRow("minimise, left edge") << main << QPoint(665, 15) << minimise;
    QTest::newRow("minimise, right edge") << main << QPoint(682, 15) << minimise;
    QTest::newRow("left of minimise") << main << QPoint(664, 15) << none;
    QTest::newRow("where maximise usually stands") << main << QPoint(651, 15) << none;
    QTest::newRow("the title") << main << QPoint(357, 15) << none;
    QTest::newRow("the client area") << main << QPoint(696, 40) << none;
    QTest::newRow("narrower window: close follows the edge")
        << QSize(400, 300) << QPoint(383, 15) << close;
    QTest::newRow("narrower window: the wide window's close")
        << QSize(400, 300) << QPoint(696, 15) << none;
}

void TestTitleBar::buttonAt()
{
    QFETCH(QSize, window);
    QFETCH(QPoint, point);
    QFETCH(int, button);
    QCOMPARE(int(TitleButtonAt(QRect(QPoint(0, 0), window), point)), button);
}

void TestTitleBar::titleButtons_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("after");
    const Qt::MouseButton left = Qt::LeftButton;
    QTest::newRow("close") << Close << Close << left << "hidden";
    QTest::newRow("close, at its corner") << QPoint(274, 6) << QPoint(291, 23) << left << "hidden";
    QTest::newRow("minimise") << Minimise << Minimise << left << "minimised";
    QTest::newRow("close with the right button") << Close << Close << Qt::RightButton << "shown";
    QTest::newRow("pressed on close, released on minimise") << Close << Minimise << left << "shown";
    QTest::newRow("pressed on minimise, released below it")
        << Minimise << QPoint(260, 24) << left << "shown";
    QTest::newRow("pressed on the title, released on close")
        << QPoint(100, 15) << Close << left << "shown";
    QTest::newRow("where maximise would stand")
        << QPoint(237, 15) << QPoint(237, 15) << left << "shown";
}

void TestTitleBar::titleButtons()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, after);
    TButtonForm form;
    QVERIFY(ShowAndWait(form));
    QTest::mousePress(form.windowHandle(), button, {}, press);
    QTest::mouseRelease(form.windowHandle(), button, {}, release);
    QCoreApplication::processEvents();
    QTRY_COMPARE(form.isVisible(), after != u"hidden");
    QTRY_COMPARE(form.isMinimized(), after == u"minimised");
}

void TestTitleBar::closeKeepsTheCloseRules_data()
{
    QTest::addColumn<TCloseAction>("action");
    QTest::addColumn<bool>("visibleAfter");
    QTest::addColumn<int>("loopResult");
    QTest::newRow("hidden") << TCloseAction::Hide << false << 7;
    QTest::newRow("the end noted") << TCloseAction::EndProgram << true << 0;
}

void TestTitleBar::closeKeepsTheCloseRules()
{
    QFETCH(TCloseAction, action);
    QFETCH(bool, visibleAfter);
    QFETCH(int, loopResult);
    TButtonForm form(TBorderStyle::Single, action);
    QVERIFY(ShowAndWait(form));
    // The click arrives in the main loop, as the user's does.
    QTimer::singleShot(0,
                       [&] { QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, Close); });
    QTimer end;
    end.setSingleShot(true);
    connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    end.start(200);
    QCOMPARE(QCoreApplication::exec(), loopResult);
    QCOMPARE(form.isVisible(), visibleAfter);
}

void TestTitleBar::clicksReachTheClientArea_data()
{
    // A click at a point of the window, and what takes it: the push button at the client area's
    // top left, the mouse-up event at a client point, or nothing.
    QTest::addColumn<TBorderStyle>("style");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("taken");
    const TBorderStyle single = TBorderStyle::Single;
    QTest::newRow("the client area's top left: the button") << single << QPoint(3, 30) << "button";
    QTest::newRow("the button's far corner") << single << QPoint(42, 49) << "button";
    QTest::newRow("right of the button") << single << QPoint(43, 30) << "up 40 0";
    QTest::newRow("below the button") << single << QPoint(3, 50) << "up 0 20";
    QTest::newRow("the client area's far corner") << single << QPoint(296, 196) << "up 293 166";
    QTest::newRow("the left border") << single << QPoint(2, 100) << "none";
    QTest::newRow("the right border") << single << QPoint(297, 100) << "none";
    QTest::newRow("the bottom border") << single << QPoint(100, 197) << "none";
    QTest::newRow("the title") << single << QPoint(100, 15) << "none";
    QTest::newRow("the title's foot") << single << QPoint(100, 29) << "none";
    // The title picture is a splash: no frame of its own, whatever the switch. (A click at 0, 0
    // would be taken for the window's middle.)
    QTest::newRow("borderless: the button at the window's top left")
        << TBorderStyle::None << QPoint(1, 1) << "button";
    QTest::newRow("borderless: below the button")
        << TBorderStyle::None << QPoint(1, 20) << "up 1 20";
}

void TestTitleBar::clicksReachTheClientArea()
{
    QFETCH(TBorderStyle, style);
    QFETCH(QPoint, at);
    QFETCH(QString, taken);
    TButtonForm form(style);
    QVERIFY(ShowAndWait(form));
    QStringList seen;
    connect(form.Button, &QPushButton::clicked, [&] { seen.append(QStringLiteral("button")); });
    form.OnMouseUp = [&](QObject *sender, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        QCOMPARE(sender, &form);
        seen.append(QStringLiteral("up %1 %2").arg(x).arg(y));
    };
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    QCOMPARE(seen.join(u','), taken == u"none" ? QString() : taken);
    QVERIFY(form.isVisible());
}

void TestTitleBar::controlsAndCanvasBelowTheTitle()
{
    TButtonForm form;
    QVERIFY(ShowAndWait(form));
    // The control at client 0, 0 stands inside the border, below the title bar.
    QCOMPARE(form.Button->mapTo(&form, QPoint(0, 0)), QPoint(3, 30));
    QCOMPARE(form.Button->pos(), QPoint(0, 0));
    // The canvas draws at client points too.
    QImage red(60, 4, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    const TImage picture(red);
    form.Canvas()->Draw(50, 0, picture);
    const QImage shot = form.grab().toImage();
    QCOMPARE(shot.pixel(53, 30) | 0xff000000u, qRgb(255, 0, 0));
    QCOMPARE(shot.pixel(112, 33) | 0xff000000u, qRgb(255, 0, 0));
    QVERIFY((shot.pixel(53, 29) | 0xff000000u) != qRgb(255, 0, 0));
    QVERIFY((shot.pixel(113, 33) | 0xff000000u) != qRgb(255, 0, 0));
}

void TestTitleBar::outerSize_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QSize>("leastClient");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("client");
    QTest::newRow("the main window's")
        << QSize(714, 554) << QSize(704, 517) << QSize(714, 554) << QSize(708, 521);
    QTest::newRow("the height grown for the least client area")
        << QSize(300, 200) << QSize(280, 180) << QSize(300, 213) << QSize(294, 180);
    QTest::newRow("both grown") << QSize(200, 100) << QSize(250, 120) << QSize(256, 153)
                                << QSize(250, 120);
}

void TestTitleBar::outerSize()
{
    QFETCH(QSize, outer);
    QFETCH(QSize, leastClient);
    QFETCH(QSize, window);
    QFETCH(QSize, client);
    TButtonForm form;
    form.OnResize = [&](QObject *) { form.SetOuterSize(outer, leastClient); };
    QVERIFY(ShowAndWait(form));
    QTRY_COMPARE(form.frameGeometry().size(), window);
    QCOMPARE(form.size(), window);
    QCOMPARE(form.ClientArea()->size(), client);
    QCOMPARE(form.ClientArea()->mapTo(&form, QPoint(0, 0)), QPoint(3, 30));
}

QTEST_MAIN(TestTitleBar)
#include "tst_titlebar.moc"
