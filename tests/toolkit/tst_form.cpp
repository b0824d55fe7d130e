// SPDX-License-Identifier: MIT
// Tests of TForm: the client size under a frame, asking back an imposed size, and the window's
// events in the program's own form, driven by real Qt events.
#include "tests/app/boxwatcher.h"
#include "toolkit/images/error.h"
#include "toolkit/images/image.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/form.h"

#include <QTest>
#include <QWindow>

#include <new>

namespace {

/// A form that runs its creation event as a window of the program does, once it exists.
class TCreatedForm : public TForm
{
  public:
    // The handler has to be in place before DoCreate, which runs it inside this constructor.
    // Whatever the handler captures must therefore exist before the form is declared.
    explicit TCreatedForm(TNotifyEvent create) : TForm(TBorderStyle::Single)
    {
        OnCreate = std::move(create);
        DoCreate();
    }
};

/// A shown form, its first paints taken up.
bool Shown(TForm &form)
{
    // The mouse tests rely on this size: their positions, such as (0, 149), lie just inside 200 by
    // 150.
    form.resize(200, 150);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    // Delivers what the showing has queued, so that callers can reset their counters afterwards
    // and count only their own events.
    QCoreApplication::processEvents();
    return true;
}

// Format_RGB32 keeps no transparency, so each pixel reads back as the opaque colour given.
TImage Filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return TImage(image);
}

// grab() has the form paint itself into a pixmap, so the result does not depend on what covers the
// window on screen. The alpha bits are set because qRgb(), which the results are compared with,
// gives opaque colours.
QRgb PixelOn(TForm &form, QPoint at)
{
    return form.grab().toImage().pixel(at) | 0xff000000u;
}

/// One frame reading of the window in the normal state, after a maximised or full-screen state
/// where AfterState.
struct TReading
{
    // Where true, the test sets the note's Away before it passes this reading on.
    bool AfterState;
    QMargins Seen;
    // The client area without the frame: in an outer size of 714 by 554, the margins of Framed
    // leave 712 by 533.
    QRect Now;
};

/// The outer size that the readings are noted for, its least client area, and a frame.
const QSize Outer(714, 554);
// Smaller than the 712 by 533 that Framed leaves, so this minimum does not enlarge the window in
// the framed rows.
const QSize LeastClient(704, 517);
// In the order left, top, right, bottom: 2 pixels of the width and 21 of the height.
const QMargins Framed(1, 20, 1, 1);

/// Notes the window states that a widget has been in.
class TStateWatcher : public QObject
{
  public:
    // The widget is held by reference, so it has to outlive the watcher's use; declaring the
    // watcher after the form ensures that.
    explicit TStateWatcher(QWidget &widget) : widget(widget) { widget.installEventFilter(this); }
    // Gathers states until the caller clears it, so that a state which lasted only a moment can
    // still be found later.
    Qt::WindowStates Seen;

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A filter runs before the widget's own handling, so the state is noted even if the form
        // leaves it at once in response.
        if (event->type() == QEvent::WindowStateChange)
            Seen |= widget.windowState();
        // The event must go on to the form, whose answer to it is what is being tested.
        return false;
    }

  private:
    QWidget &widget;
};

} // namespace

// Lets a list of readings be a test column. The macro specialises a Qt template and so has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<TReading>)

class TestForm : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void clientSize_data();
    void clientSize();
    void snapBack_data();
    void snapBack();
    void frameNote_data();
    void frameNote();
    void roundTripsLeaveSizeAndPlace_data();
    void roundTripsLeaveSizeAndPlace();
    void paintEventAfterSystemPaintsOnly_data();
    void paintEventAfterSystemPaintsOnly();
    void canvasShowsItsImageOnLaterPaints();
    void mouseUp_data();
    void mouseUp();
    void resizeEventForTheWindowSystems_data();
    void resizeEventForTheWindowSystems();
    void createErrorShownInErrorBox_data();
    void createErrorShownInErrorBox();
    void close_data();
    void close();
};

// Qt Test runs this once before the other slots. With the default setting, hiding the form in
// close() could end the loop with 0 where that test expects its own 7.
void TestForm::initTestCase()
{
    // As in the program: a hidden window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Each axis is worked out alone: the outer size less the frame, but no less than the minimum. A
// frame of 16 by 21 leaves 698 by 533, and the width is raised to 704.
void TestForm::clientSize_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("client");
    QTest::newRow("no frame") << QSize(0, 0) << QSize(714, 554);
    QTest::newRow("thin border and title") << QSize(2, 21) << QSize(712, 533);
    // Both axes meet the minimum exactly: 714 - 10 = 704 and 554 - 37 = 517.
    QTest::newRow("title that leaves exactly the design") << QSize(10, 37) << QSize(704, 517);
    QTest::newRow("thick title grows the height") << QSize(0, 42) << QSize(714, 517);
    QTest::newRow("thick borders grow the width") << QSize(16, 21) << QSize(704, 533);
    QTest::newRow("thick all round") << QSize(24, 60) << QSize(704, 517);
}

void TestForm::clientSize()
{
    QFETCH(QSize, frame);
    QFETCH(QSize, client);
    QCOMPARE(FixedClientSize(QSize(714, 554), QSize(704, 517), frame), client);
}

void TestForm::snapBack_data()
{
    // Resizes seen, as F for the fixed size and A, B for imposed ones, and for each whether
    // the handler sets the fixed size (1) or leaves the imposed one (0).
    QTest::addColumn<QString>("sizes");
    QTest::addColumn<QString>("due");
    QTest::newRow("at the fixed size") << "FFF"
                                       << "111";
    QTest::newRow("imposed once, then granted") << "AF"
                                                << "11";
    // The same imposed size is answered three times and then left alone, which keeps the form and
    // a window manager that insists from resizing each other without end.
    QTest::newRow("refused: given up after three") << "AAAAAA"
                                                   << "111000";
    QTest::newRow("another imposed size asks anew") << "AAAABBBB"
                                                    << "11101110";
    // The F clears the count: two tries came before it, and the next A gets its full three again.
    QTest::newRow("granted in between starts anew") << "AAFAAA"
                                                    << "111111";
}

void TestForm::snapBack()
{
    QFETCH(QString, sizes);
    QFETCH(QString, due);
    const QSize fixed(714, 554);
    const auto size = [&](QChar c) {
        return c == u'F' ? fixed : c == u'A' ? QSize(900, 700) : QSize(1024, 768);
    };
    // One note lasts through all the sizes of a row, since the answer depends on the sizes that
    // came before.
    TSnapBack note;
    QString seen;
    for (const QChar c : sizes)
        seen += SnapBackDue(note, size(c), fixed) ? u'1' : u'0';
    QCOMPARE(seen, due);
}

// Each row is a sequence of readings. A frame is expected after every reading, but the place and
// the away mark only after the last.
void TestForm::frameNote_data()
{
    QTest::addColumn<QList<TReading>>("readings");
    QTest::addColumn<QList<QMargins>>("frames");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<bool>("away");
    const QMargins none;
    const QMargins maximisedTitle(0, 19, 0, 0);
    // The client area of an outer window at (155, 107): Framed adds 1 to the left and 20 to the
    // top, and takes 2 and 21 from the size.
    const QRect home(156, 127, 712, 533);
    QTest::newRow("no window manager")
        << QList<TReading>{{false, none, {100, 50, 714, 554}}, {false, none, {120, 60, 714, 554}}}
        << QList<QMargins>{none, none} << QPoint(120, 60) << false;
    // The first reading comes before the frame exists. The second brings it along with the shifted
    // place, although the size has not yet been reduced for it.
    QTest::newRow("framed once mapped")
        << QList<TReading>{{false, none, {155, 107, 714, 554}},
                           {false, Framed, {156, 127, 714, 554}}}
        << QList<QMargins>{none, Framed} << QPoint(156, 127) << false;
    QTest::newRow("moved by the user")
        << QList<TReading>{{false, Framed, home}, {false, Framed, {300, 200, 712, 533}}}
        << QList<QMargins>{Framed, Framed} << QPoint(300, 200) << false;
    // The third reading has the right place but still no margins, so the known frame is kept and
    // the window stays away. Only the last, which matches in margins, size and place, ends that.
    QTest::newRow("full screen read as no frame, too early after it")
        << QList<TReading>{{false, Framed, home},
                           {true, none, {0, 0, 712, 533}},
                           {true, none, {156, 127, 714, 554}},
                           {true, Framed, home}}
        << QList<QMargins>{Framed, Framed, Framed, Framed} << home.topLeft() << false;
    QTest::newRow("a maximised frame of its own, at the screen's corner")
        << QList<TReading>{{false, Framed, home}, {true, maximisedTitle, {0, 19, 712, 533}}}
        << QList<QMargins>{Framed, Framed} << home.topLeft() << true;
    // Margins and size match the normal state here, so the place alone tells that the window is
    // not back.
    QTest::newRow("back at the size but not at its place")
        << QList<TReading>{{false, Framed, home}, {true, Framed, {0, 20, 712, 533}}}
        << QList<QMargins>{Framed, Framed} << home.topLeft() << true;
    // No state was announced, but 1024 by 729 exceeds 714 by 554, which is enough to count as
    // away. Neither the margins nor the corner position are taken over.
    QTest::newRow("a maximise not yet reported: larger than the outer size")
        << QList<TReading>{{false, Framed, home}, {false, maximisedTitle, {0, 19, 1024, 729}}}
        << QList<QMargins>{Framed, Framed} << home.topLeft() << true;
    // The height of 727 marks the window as away. The fixed size alone does not clear that,
    // because the top is at 20 instead of 127.
    QTest::newRow("a maximise not yet reported, asked back to the fixed size but left on top")
        << QList<TReading>{{false, Framed, home},
                           {false, Framed, {156, 127, 712, 727}},
                           {false, Framed, {156, 20, 712, 533}}}
        << QList<QMargins>{Framed, Framed, Framed} << home.topLeft() << true;
    // Once the fourth reading is home again, moves are followed as before: the fifth becomes the
    // new place.
    QTest::newRow("back home after an imposed size")
        << QList<TReading>{{false, Framed, home},
                           {false, Framed, {156, 127, 900, 700}},
                           {false, Framed, {156, 20, 712, 533}},
                           {false, Framed, home},
                           {false, Framed, {200, 150, 712, 533}}}
        << QList<QMargins>{Framed, Framed, Framed, Framed, Framed} << QPoint(200, 150) << false;
    // No frame was known yet, so this one is taken along with its place even though the window is
    // away, and the away mark stays set.
    QTest::newRow("maximised before it was framed")
        << QList<TReading>{{false, none, {155, 107, 714, 554}},
                           {true, Framed, {156, 127, 714, 554}}}
        << QList<QMargins>{none, Framed} << QPoint(156, 127) << true;
}

void TestForm::frameNote()
{
    QFETCH(QList<TReading>, readings);
    QFETCH(QList<QMargins>, frames);
    QFETCH(QPoint, place);
    QFETCH(bool, away);
    // Starts empty for each row and carries the frame, place and away mark from one reading to the
    // next.
    TFrameNote note;
    QList<QMargins> taken;
    for (const TReading &reading : readings) {
        // As the window does when a maximised or full-screen state arrives.
        if (reading.AfterState)
            note.Away = true;
        // The test only ever sets Away; clearing it is left to NoteFrame, as the rows that end
        // with false require.
        taken.append(NoteFrame(note, reading.Seen, reading.Now, Outer, LeastClient));
    }
    QCOMPARE(taken, frames);
    QCOMPARE(note.Place, place);
    QCOMPARE(note.Away, away);
}

void TestForm::roundTripsLeaveSizeAndPlace_data()
{
    QTest::addColumn<QList<Qt::WindowState>>("states");
    QTest::newRow("maximised") << QList<Qt::WindowState>{Qt::WindowMaximized};
    QTest::newRow("full screen") << QList<Qt::WindowState>{Qt::WindowFullScreen};
    QTest::newRow("in turn, three times each")
        << QList<Qt::WindowState>{Qt::WindowMaximized,  Qt::WindowFullScreen, Qt::WindowMaximized,
                                  Qt::WindowFullScreen, Qt::WindowMaximized,  Qt::WindowFullScreen};
}

void TestForm::roundTripsLeaveSizeAndPlace()
{
    QFETCH(QList<Qt::WindowState>, states);
    TForm form(TBorderStyle::Single);
    const QSize outer(300, 200);
    // Asks for the outer size again at every resize event, so a size imposed by a state does not
    // last.
    form.OnResize = [&](QObject *) { form.SetOuterSize(outer, QSize(280, 180)); };
    // Away from the screen's corner, so that a form left where a maximised window sits would fail
    // the comparison of places.
    form.move(40, 30);
    QVERIFY(Shown(form));
    // The frame may arrive some time after the showing, so the starting geometry is taken only
    // once the outer size is right.
    QTRY_COMPARE(form.frameGeometry().size(), outer);
    const QRect before = form.frameGeometry();
    TStateWatcher watcher(form);
    for (const Qt::WindowState state : states) {
        // Without this, a state seen in an earlier round would satisfy the check below before the
        // new one arrives.
        watcher.Seen = {};
        // The window system takes the state, as a window manager's key binding does.
        form.windowHandle()->setWindowStates(state);
        // Asks the watcher and not the form, which may already have left the state when this first
        // looks.
        QTRY_VERIFY(watcher.Seen & state);
        // Nothing in this test requests the normal state, so the form has to return to it by
        // itself.
        QTRY_COMPARE(form.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen),
                     Qt::WindowStates());
        QTRY_COMPARE(form.frameGeometry(), before);
    }
}

// The count is that of handler runs once the queued events are through: paints made before then
// share one run, and a redraw by the canvas adds none.
void TestForm::paintEventAfterSystemPaintsOnly_data()
{
    QTest::addColumn<QString>("paints");
    QTest::addColumn<int>("runs");
    QTest::newRow("a paint of the window's") << "paint" << 1;
    QTest::newRow("two paints before the event run") << "paint paint" << 1;
    QTest::newRow("an update taken up by the event run") << "update" << 1;
    QTest::newRow("the canvas's own redraw") << "draw" << 0;
    QTest::newRow("a paint, then a redraw") << "paint draw" << 1;
}

void TestForm::paintEventAfterSystemPaintsOnly()
{
    QFETCH(QString, paints);
    QFETCH(int, runs);
    TForm form(TBorderStyle::Single);
    const TImage image = Filled(20, 10, qRgb(200, 0, 0));
    int ran = 0;
    bool insidePaint = false;
    form.OnPaint = [&](QObject *sender) {
        QCOMPARE(sender, &form);
        ++ran;
        // Qt sets this attribute while a paint event is being delivered. The flag stays true once
        // set, so a single run inside a paint fails the test.
        insidePaint = insidePaint || form.testAttribute(Qt::WA_WState_InPaintEvent);
        // As the program's handler does: it redraws, which must not call it again.
        form.Canvas()->Draw(8, 8, image);
    };
    QVERIFY(Shown(form));
    // Drops the runs that the showing may have caused.
    ran = 0;
    for (const QString &paint : paints.split(u' ')) {
        if (paint == u"paint")
            form.repaint();
        else if (paint == u"update")
            form.update();
        else
            form.Canvas()->Draw(8, 8, image);
    }
    // Never inside the paint: only once the event run takes it up.
    if (paints != u"update")
        QCOMPARE(ran, 0);
    // Several rounds, because a paint, the handler it leads to and that handler's redraw can each
    // need one. A handler that set itself off again would push the count above the expected one.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(ran, runs);
    QVERIFY(!insidePaint);
}

void TestForm::canvasShowsItsImageOnLaterPaints()
{
    TForm form(TBorderStyle::Single);
    QPalette palette = form.palette();
    // Blue occurs nowhere in the image, so it shows where nothing has been drawn.
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    form.setPalette(palette);
    form.setAutoFillBackground(true);
    QVERIFY(Shown(form));
    // Nothing drawn yet: the background.
    QCOMPARE(PixelOn(form, QPoint(10, 10)), qRgb(0, 0, 255));
    TImage image = Filled(20, 10, qRgb(200, 0, 0));
    form.Canvas()->Draw(8, 8, image);
    QCOMPARE(PixelOn(form, QPoint(8, 8)), qRgb(200, 0, 0));
    // Drawn at (8, 8), the 20 by 10 image covers x from 8 to 27 and y from 8 to 17. This is its
    // last pixel, and the next two checks lie one step outside it.
    QCOMPARE(PixelOn(form, QPoint(27, 17)), qRgb(200, 0, 0));
    QCOMPARE(PixelOn(form, QPoint(28, 17)), qRgb(0, 0, 255));
    QCOMPARE(PixelOn(form, QPoint(27, 18)), qRgb(0, 0, 255));
    // A later paint reads the image afresh.
    image.SetPixel(0, 0, qRgb(0, 200, 0));
    // There is no second Draw, so the green pixel can only come from the image drawn before.
    form.update();
    QCoreApplication::processEvents();
    QCOMPARE(PixelOn(form, QPoint(8, 8)), qRgb(0, 200, 0));
}

void TestForm::mouseUp_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("shift");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers() << QPoint(10, 20);
    QTest::newRow("right with shift")
        << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(150, 3);
    QTest::newRow("middle with control and alt")
        << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)
        << QPoint(0, 149);
}

void TestForm::mouseUp()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, shift);
    QFETCH(QPoint, at);
    TForm form(TBorderStyle::Single);
    QVERIFY(Shown(form));
    struct TUp
    {
        QObject *Sender;
        Qt::MouseButton Button;
        Qt::KeyboardModifiers Shift;
        QPoint At;
    };
    QList<TUp> ups;
    // Only notes its arguments; they are compared in the test itself, where a failed QCOMPARE
    // leaves the test and not just the handler.
    form.OnMouseUp = [&](QObject *sender, Qt::MouseButton b, Qt::KeyboardModifiers s, int x,
                         int y) {
        ups.append({sender, b, s, QPoint(x, y)});
    };
    // Sent to the window and not to the widget, so it passes through Qt's own dispatch as a real
    // click does.
    QTest::mousePress(form.windowHandle(), button, shift, at);
    QCOMPARE(ups.size(), 0);
    QTest::mouseRelease(form.windowHandle(), button, shift, at);
    // Also guards the accesses to ups[0] below.
    QCOMPARE(ups.size(), 1);
    QCOMPARE(ups[0].Sender, &form);
    QCOMPARE(ups[0].Button, button);
    QCOMPARE(ups[0].Shift, shift);
    QCOMPARE(ups[0].At, at);
}

void TestForm::resizeEventForTheWindowSystems_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("runs");
    QTest::newRow("the window system's resize") << "system resize" << true;
    // A handler that sets the size itself, as the one in roundTripsLeaveSizeAndPlace does, would
    // otherwise be called again by its own change.
    QTest::newRow("the window's own resize") << "own resize" << false;
    QTest::newRow("the window system's move") << "system move" << true;
}

void TestForm::resizeEventForTheWindowSystems()
{
    QFETCH(QString, change);
    QFETCH(bool, runs);
    TForm form(TBorderStyle::Single);
    int ran = 0;
    form.OnResize = [&](QObject *sender) {
        QCOMPARE(sender, &form);
        ++ran;
    };
    QVERIFY(Shown(form));
    QVERIFY(ran > 0); // the showing
    // The showing is known to have run the handler, so counting starts afresh for the change under
    // test.
    ran = 0;
    if (change == u"system resize")
        form.windowHandle()->resize(300, 250);
    else if (change == u"own resize")
        form.resize(300, 250);
    else
        form.windowHandle()->setPosition(form.windowHandle()->position() + QPoint(30, 20));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // Only whether it ran is compared, since one change may arrive as more than one event.
    QCOMPARE(ran > 0, runs);
}

void TestForm::createErrorShownInErrorBox_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("no error") << "" << QStringList();
    // The box adds a full stop: the error is thrown below without one.
    QTest::newRow("the program's error") << "own" << QStringList{"Cannot open x.bmp."};
    QTest::newRow("out of memory") << "memory" << QStringList{"Out of memory."};
}

void TestForm::createErrorShownInErrorBox()
{
    QFETCH(QString, error);
    QFETCH(QStringList, boxes);
    // Has to stand before the form, because the box appears while the form is being constructed.
    TBoxWatcher watcher;
    bool before = false, after = false;
    QObject *sender = nullptr;
    const TCreatedForm form([&](QObject *s) {
        sender = s;
        before = true;
        if (error == u"own")
            throw EError(QStringLiteral("Cannot open x.bmp"));
        if (error == u"memory")
            throw std::bad_alloc();
        // Reached only if nothing was thrown, which is why it is expected just for the row without
        // an error.
        after = true;
    });
    // Getting this far also shows that the error did not leave the constructor.
    QCOMPARE(sender, &form);
    QVERIFY(before);
    QCOMPARE(after, error.isEmpty());
    QCOMPARE(watcher.texts, boxes);
}

void TestForm::close_data()
{
    QTest::addColumn<TCloseAction>("action");
    QTest::addColumn<bool>("visibleAfter");
    // 7 is the exit code of this test's own timer, so it means that the close left the loop
    // running; 0 means that the close ended it.
    QTest::addColumn<int>("loopResult");
    QTest::newRow("hidden") << TCloseAction::Hide << false << 7;
    QTest::newRow("the end noted") << TCloseAction::EndProgram << true << 0;
}

void TestForm::close()
{
    QFETCH(TCloseAction, action);
    QFETCH(bool, visibleAfter);
    QFETCH(int, loopResult);
    TForm form(TBorderStyle::Single, action);
    QVERIFY(Shown(form));
    bool closed = false, closedInRun = false, runOver = false, visibleInRun = false;
    // The close arrives in a nested event run; the window outlasts it until the main loop.
    QTimer::singleShot(0, [&] {
        // Queued from inside the outer callback, so the close can only be delivered by the nested
        // run below.
        QTimer::singleShot(0, [&] {
            form.close();
            closed = true;
        });
        // The program's own nested run, as a redraw's: it lasts a while after the close, in
        // which nothing may hide the window.
        const QDeadlineTimer limit(5000);
        // Each pass handles events for 20 ms. The limit of five seconds keeps a close that never
        // arrives from hanging the test; closedInRun then reports it.
        do
            TApplication::ProcessMessages(QDeadlineTimer(20));
        while (!closed && !limit.hasExpired());
        closedInRun = closed;
        // Read before the nested run returns, to tell what the close did at once from what the
        // main loop does later.
        visibleInRun = form.isVisible();
        runOver = true;
    });
    // The main loop's end, once the nested run is over however long it took.
    QTimer end;
    end.setSingleShot(true);
    // This timer can also fire during the nested run. runOver is still false then, so it waits
    // another 200 ms instead of ending the loop too early.
    connect(&end, &QTimer::timeout, [&] {
        if (runOver)
            QCoreApplication::exit(7);
        else
            end.start(200);
    });
    end.start(200);
    QCOMPARE(QCoreApplication::exec(), loopResult);
    // Checked before the visibility, which would say nothing if the close had not come within the
    // nested run.
    QVERIFY(closedInRun);
    QCOMPARE(visibleInRun, visibleAfter);
    QCOMPARE(form.isVisible(), visibleAfter);
}

// Creates the QApplication that the forms and their events need.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
