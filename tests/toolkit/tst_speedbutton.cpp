// SPDX-License-Identifier: MIT
// Tests of TSpeedButton: when a click fires, the group rules, focus, accessibility and the look.
#include "toolkit/widgets/speedbutton.h"

#include "toolkit/widgets/spinedit.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>

namespace {

// Each palette role gets its own colour, so a pixel compare tells background, face, light edge and
// dark edge apart. qRgb sets alpha to 0xff, which is also what pixel() returns for a Format_RGB32
// image, so the values compare directly.
constexpr QRgb window = qRgb(200, 180, 160);
constexpr QRgb face = qRgb(212, 208, 200);
constexpr QRgb highlight = qRgb(255, 255, 255);
constexpr QRgb shadow = qRgb(128, 128, 128);

/// A form with the flight pair of group 1, a plain button and a member of another group.
struct TButtonPair
{
    // Parent of the four buttons and the field, which are made with new and not deleted here;
    // their pointers are good for as long as this window lives.
    QWidget window;
    TSpeedButton *flight;
    TSpeedButton *stop;
    TSpeedButton *plain;
    TSpeedButton *other;
    TSpinEdit *field;

    // Starts with stop down and flight up in group 1, and with other down in group 2, so that a
    // click in group 1 that wrongly reached group 2 would show.
    TButtonPair()
    {
        QPalette palette = window.palette();
        // The :: is needed: a plain window here is the QWidget member, which hides the colour
        // constant of the same name.
        palette.setColor(QPalette::Window, ::window);
        palette.setColor(QPalette::Button, face);
        palette.setColor(QPalette::Light, highlight);
        palette.setColor(QPalette::Dark, shadow);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        // Leaves free room at the bottom right: the buttons end at x = 145 and the field at y =
        // 71, so a pointer moved to (190, 90) is over none of them.
        window.resize(200, 100);
        flight = Make(4, 1);
        stop = Make(40, 1);
        plain = Make(80, 0);
        other = Make(120, 2);
        // Must come after Make has set the group, because SetDown(true) on a button of group 0
        // does not keep it down.
        stop->SetDown(true);
        other->SetDown(true);
        field = new TSpinEdit(&window);
        field->setGeometry(4, 50, 49, 22);
    }

    // Each button is 26 x 26 with its top at 4. The lefts 4, 40, 80 and 120 keep the buttons from
    // overlapping, so a shot of one holds nothing of its neighbours. Group 0 makes a plain button.
    TSpeedButton *Make(int left, int group)
    {
        auto *button = new TSpeedButton(&window);
        button->setGeometry(left, 4, 26, 26);
        button->SetGroupIndex(group);
        return button;
    }

    // Returns false if the window does not become active in time, so callers wrap it in QVERIFY.
    // The focus checks need an active window, not merely a visible one.
    bool Show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    /// What the window shows where the button stands.
    QImage Shot(TSpeedButton *button)
    {
        // Grabs the window instead of the button, so the background that shows through a flat
        // button is in the picture. Pixel (0, 0) of the result is the button's top left corner.
        return window.grab(button->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

/// A 21 x 21 glyph on white with one red pixel at (gx, gy).
TImage MarkedGlyph(int gx, int gy)
{
    QImage image(21, 21, QImage::Format_RGB32);
    // White is the colour the button leaves out when it draws the glyph, so in the shots just the
    // red pixel should remain and tell where the glyph was put.
    image.fill(Qt::white);
    image.setPixel(gx, gy, qRgb(255, 0, 0));
    return TImage(image);
}

/// The accessible actions that assistive technology finds on button.
QStringList ActionNames(QWidget *button)
{
    // Neither pointer is checked, so button must have an accessible interface that offers an
    // action interface.
    return QAccessible::queryAccessibleInterface(button)->actionInterface()->actionNames();
}

/// Runs an accessible action of button as assistive technology does.
void DoAction(QWidget *button, const QString &action = QAccessibleActionInterface::pressAction())
{
    // For a TSpeedButton this returns before the click has fired; a caller that expects one has to
    // let the event loop run, for example with QTRY_COMPARE.
    QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(action);
}

/// The colour of pixel (x, y) if it lies on the edge of a w x h button, else 0.
QRgb Edge(int x, int y, int w, int h, QRgb topLeft, QRgb bottomRight)
{
    // The bottom and right sides are tested first and so own the shared corners: on a 26 x 26
    // button (25, 0) and (0, 25) get bottomRight, (0, 0) gets topLeft. Zero can stand for "not on
    // the edge" because a colour made by qRgb has alpha 0xff and is never 0.
    return (x == w - 1 || y == h - 1) ? bottomRight : (x == 0 || y == 0) ? topLeft : 0;
}

} // namespace

// Each test builds its own TButtonPair, so no button state passes from one test or data row to the
// next; what they share is the application style set in initTestCase. A slot with a _data partner
// runs once for each row of it, on a fresh form. The click tests drive the buttons by mouse or
// accessible action and watch clicked() and Down(), while the last three compare the painted
// pixels.
class TestSpeedButton : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();

    void clickFires_data();
    void clickFires();
    void groupClick_data();
    void groupClick();
    void setDownFromCodeFiresNothing();
    void neverTakesFocus();
    void accessible();
    void accessibleActions_data();
    void accessibleActions();
    void flatAtRestShowsBackground();
    void hoverRaisesEdge();
    void downShowsDitherAndShiftsGlyph();
};

// Runs once before the tests. A fixed style keeps the pixel checks from depending on the style the
// desktop would choose.
void TestSpeedButton::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
}

// The press is at (13, 13) in every row; what varies is the mouse button and the release point.
// Points are relative to the button, whose columns and rows run from 0 to 25, so (20, 20) is
// inside and (40, 10) is outside.
void TestSpeedButton::clickFires_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("clicks");

    QTest::newRow("left, released inside") << int(Qt::LeftButton) << QPoint(20, 20) << 1;
    QTest::newRow("left, released outside") << int(Qt::LeftButton) << QPoint(40, 10) << 0;
    QTest::newRow("right") << int(Qt::RightButton) << QPoint(13, 13) << 0;
    QTest::newRow("middle") << int(Qt::MiddleButton) << QPoint(13, 13) << 0;
}

void TestSpeedButton::clickFires()
{
    QFETCH(int, button);
    QFETCH(QPoint, release);
    QFETCH(int, clicks);

    TButtonPair form;
    QVERIFY(form.Show());
    QSignalSpy clicked(form.plain, &TSpeedButton::clicked);

    QTest::mousePress(form.plain, Qt::MouseButton(button), {}, QPoint(13, 13));
    // The move between press and release lets the button see the pointer leave, as in a real drag,
    // before the release decides whether a click fires.
    QTest::mouseMove(form.plain, release);
    QTest::mouseRelease(form.plain, Qt::MouseButton(button), {}, release);

    QCOMPARE(clicked.count(), clicks);
    // Holds for all rows: whether or not the click fired, a button of group 0 comes up again after
    // the release.
    QVERIFY(!form.plain->Down());
}

// Eight rows: each of the two group members is clicked both when it is up and when it is down,
// once by mouse and once by accessible action.
void TestSpeedButton::groupClick_data()
{
    QTest::addColumn<bool>("byAction");
    QTest::addColumn<bool>("clickFlight");
    QTest::addColumn<bool>("flightDownBefore");

    // The accessible action is the same click as the mouse's.
    for (const bool byAction : {false, true}) {
        const char *how = byAction ? "accessible action" : "mouse";
        QTest::addRow("%s: up button", how) << byAction << true << false;
        QTest::addRow("%s: down button", how) << byAction << true << true;
        QTest::addRow("%s: the other, up", how) << byAction << false << true;
        // With flightDownBefore false it is stop that is down, so this row clicks the member that
        // is already down.
        QTest::addRow("%s: the other, down", how) << byAction << false << false;
    }
}

// Reads both buttons from inside the clicked() handler, since a check made after the click could
// not tell whether the states changed before or after the signal. One click adds two entries to
// seen, so a second one by then would make four and fail the compare as well.
void TestSpeedButton::groupClick()
{
    QFETCH(bool, byAction);
    QFETCH(bool, clickFlight);
    QFETCH(bool, flightDownBefore);

    TButtonPair form;
    QVERIFY(form.Show());
    (flightDownBefore ? form.flight : form.stop)->SetDown(true);
    TSpeedButton *clickedButton = clickFlight ? form.flight : form.stop;
    TSpeedButton *partner = clickFlight ? form.stop : form.flight;
    QList<bool> seen;
    connect(clickedButton, &TSpeedButton::clicked, clickedButton,
            [&] { seen << clickedButton->Down() << partner->Down(); });

    if (byAction) {
        DoAction(clickedButton);
        // The action's click is delivered later by the event loop and has to be waited for; the
        // mouse click below has run its handlers by the time the call returns.
        QTRY_VERIFY(!seen.isEmpty());
    } else {
        QTest::mouseClick(clickedButton, Qt::LeftButton);
    }

    // The states change before the click fires, and a click on the down button still fires.
    QCOMPARE(seen, (QList<bool>{true, false}));
    QVERIFY(clickedButton->Down());
    QVERIFY(!partner->Down());
    QVERIFY2(form.other->Down(), "another group is left alone");
}

// Moves the down state back and forth from code. The spies are made after the form's constructor
// has called SetDown, so they count just the calls made here.
void TestSpeedButton::setDownFromCodeFiresNothing()
{
    TButtonPair form;
    QVERIFY(form.Show());
    QSignalSpy flightClicked(form.flight, &TSpeedButton::clicked);
    QSignalSpy stopClicked(form.stop, &TSpeedButton::clicked);

    form.flight->SetDown(true);
    QVERIFY(form.flight->Down());
    QVERIFY(!form.stop->Down());
    form.stop->SetDown(true);
    QVERIFY(form.stop->Down());
    QVERIFY(!form.flight->Down());
    // The down member cannot be put up: the group keeps one down.
    form.stop->SetDown(false);
    QVERIFY(form.stop->Down());
    // A plain button never stays down.
    form.plain->SetDown(true);
    QVERIFY(!form.plain->Down());
    // Even a real click leaves a plain button up. It cannot upset the counts below, since the
    // spies watch flight and stop.
    QTest::mouseClick(form.plain, Qt::LeftButton);
    QVERIFY(!form.plain->Down());

    QCOMPARE(flightClicked.count(), 0);
    QCOMPARE(stopClicked.count(), 0);
}

void TestSpeedButton::neverTakesFocus()
{
    TButtonPair form;
    QVERIFY(form.Show());
    form.field->setFocus();
    // Made after setFocus, so that first entry is not counted. A later entry would mean that the
    // field lost the focus and got it back, which the hasFocus check alone would miss.
    QSignalSpy entered(form.field, &TSpinEdit::entered);

    QTest::mouseClick(form.plain, Qt::LeftButton);
    QTest::mouseClick(form.flight, Qt::LeftButton);
    // The mouse click on flight has put stop up, so the action that follows also changes the
    // group.
    QSignalSpy stopClicked(form.stop, &TSpeedButton::clicked);
    DoAction(form.stop);
    // Waits until the action's click has really happened; without this the focus checks would run
    // too early and prove nothing about it.
    QTRY_COMPARE(stopClicked.count(), 1);

    QVERIFY(form.field->hasFocus());
    QCOMPARE(entered.count(), 0);
}

// The form is never shown: name, role and state can be read without it. The caption serves as the
// accessible name.
void TestSpeedButton::accessible()
{
    TButtonPair form;
    form.plain->SetCaption(QStringLiteral("Обнулить"));
    QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(form.plain);
    QVERIFY(plain);
    QCOMPARE(plain->text(QAccessible::Name), QStringLiteral("Обнулить"));
    QCOMPARE(plain->role(), QAccessible::Button);

    QAccessibleInterface *stop = QAccessible::queryAccessibleInterface(form.stop);
    QVERIFY(stop);
    // The accessible checked state follows Down(): the form starts with stop down and flight up.
    QVERIFY(stop->state().checkable);
    QVERIFY(stop->state().checked);
    QVERIFY(!QAccessible::queryAccessibleInterface(form.flight)->state().checked);
}

void TestSpeedButton::accessibleActions_data()
{
    QTest::addColumn<int>("button"); // 0 flight, 1 stop, 2 plain
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("actions");

    const QStringList press{QAccessibleActionInterface::pressAction()};
    QTest::newRow("group member, up") << 0 << true << press;
    // A group member is checkable, yet it offers press alone and no toggle, whether it is up or
    // down.
    QTest::newRow("group member, down") << 1 << true << press;
    QTest::newRow("plain button") << 2 << true << press;
    QTest::newRow("disabled") << 0 << false << QStringList();
}

// Checks the offered actions first, then that a toggle changes nothing, then that a press gives
// exactly one click, or none when the button is disabled.
void TestSpeedButton::accessibleActions()
{
    QFETCH(int, button);
    QFETCH(bool, enabled);
    QFETCH(QStringList, actions);

    TButtonPair form;
    TSpeedButton *const buttons[] = {form.flight, form.stop, form.plain};
    TSpeedButton *const target = buttons[button];
    target->setEnabled(enabled);
    QVERIFY(form.Show());
    QSignalSpy clicked(target, &TSpeedButton::clicked);
    // Taken before any action, because the toggle must leave both members of the group as they
    // were, whichever button is the target.
    const bool flightDown = form.flight->Down(), stopDown = form.stop->Down();

    QCOMPARE(ActionNames(target), actions);
    // Qt's toggle of a checkable button would pass by the group.
    DoAction(target, QAccessibleActionInterface::toggleAction());
    QCOMPARE(form.flight->Down(), flightDown);
    QCOMPARE(form.stop->Down(), stopDown);

    DoAction(target);
    // The click comes from the event loop, after the caller has been answered, and only once.
    QCOMPARE(clicked.count(), 0);
    // For the disabled button the expected 0 is met at once, so this line does not wait there; the
    // fixed wait below is what would catch a late click.
    QTRY_COMPARE(clicked.count(), enabled ? 1 : 0);
    // No other follows: that nothing comes is what is checked, so this wait is a fixed one.
    QTest::qWait(300);
    QCOMPARE(clicked.count(), enabled ? 1 : 0);
}

void TestSpeedButton::flatAtRestShowsBackground()
{
    TButtonPair form;
    form.plain->SetGlyph(MarkedGlyph(5, 7));
    QVERIFY(form.Show());

    const QImage shot = form.Shot(form.plain);
    // The 21 x 21 glyph stands centred, at (26 - 21 + 1) / 2 = 3, white left out, no frame.
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // The marked glyph pixel (5, 7) lands at (8, 10), and the other 675 of the 676 pixels
            // must be background. Here window is the colour constant.
            const QRgb expected = (x == 3 + 5 && y == 3 + 7) ? qRgb(255, 0, 0) : window;
            QCOMPARE(shot.pixel(x, y), expected);
        }
    }
}

void TestSpeedButton::hoverRaisesEdge()
{
    TButtonPair form;
    QVERIFY(form.Show());
    QTest::mouseMove(form.plain, QPoint(13, 13));
    // The hover state is set by events that the move causes, so the shot must not be taken before
    // the button reports the pointer.
    QTRY_VERIFY(form.plain->underMouse());

    const QImage shot = form.Shot(form.plain);
    const int w = shot.width(), h = shot.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Light on top and left, dark on bottom and right: a raised frame. The button has no
            // glyph, so all pixels inside the frame, where Edge gives 0, must show the background.
            const QRgb edge = Edge(x, y, w, h, highlight, shadow);
            QCOMPARE(shot.pixel(x, y), edge ? edge : window);
        }
    }
}

void TestSpeedButton::downShowsDitherAndShiftsGlyph()
{
    TButtonPair form;
    form.stop->SetGlyph(MarkedGlyph(5, 7));
    QVERIFY(form.Show());
    // Takes the pointer to an empty part of the form, so that the look tested is that of the down
    // state without hover.
    QTest::mouseMove(&form.window, QPoint(190, 90));
    QVERIFY(!form.stop->underMouse());

    const QImage shot = form.Shot(form.stop);
    const int w = shot.width(), h = shot.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The colours are swapped against the hover test, which makes the frame look sunken.
            const QRgb edge = Edge(x, y, w, h, shadow, highlight);
            // A checkerboard counted from the button's own corner: (1, 1) has the even sum 2 and
            // shows the face, (1, 2) has the odd sum 3 and shows the highlight.
            const QRgb dither = (x + y) % 2 == 0 ? face : highlight;
            // The frame wins over the glyph and the glyph over the dither. The glyph starts at 4
            // instead of the 3 it has at rest, one pixel right and down, so the mark (5, 7) lands
            // at (9, 11); its white pixels let the dither through.
            const QRgb expected = edge                         ? edge
                                  : (x == 4 + 5 && y == 4 + 7) ? qRgb(255, 0, 0)
                                                               : dither;
            QCOMPARE(shot.pixel(x, y), expected);
        }
    }
}

QTEST_MAIN(TestSpeedButton)
#include "tst_speedbutton.moc"
