// SPDX-License-Identifier: MIT
// Tests of the event pump: whatever is pending when a full pass is called runs in that call,
// however often it ran before with nothing to do; the row pump runs Qt's posted events at once,
// even just after a full pass, and the rest by the clock; the waiting form takes events up until
// its deadline.
#include "toolkit/widgets/application.h"

#include <qpa/qwindowsysteminterface.h>

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <thread>

namespace {

/// A window that notes the events that reach it.
class TWatched : public QWidget
{
  public:
    QList<QEvent::Type> Seen;

  protected:
    bool event(QEvent *event) override
    {
        Seen.append(event->type());
        return QWidget::event(event);
    }
};

} // namespace

class TestPump : public QObject
{
    Q_OBJECT
  private slots:
    void pendingEventRunsInTheCall_data();
    void pendingEventRunsInTheCall();
    void rowPumpRunsPostedAtOnceTheRestByTheClock_data();
    void rowPumpRunsPostedAtOnceTheRestByTheClock();
    void waitingRunsEventsUntilTheDeadline_data();
    void waitingRunsEventsUntilTheDeadline();
};

using TMakePending = std::function<void(TWatched &, bool &ran, QTimer &timer)>;
Q_DECLARE_METATYPE(TMakePending)

void TestPump::pendingEventRunsInTheCall_data()
{
    QTest::addColumn<TMakePending>("makePending");
    QTest::addColumn<QEvent::Type>("arrives"); // None: `ran` is set instead
    QTest::addColumn<bool>("posted");          // it stands in Qt's queue of posted events
    const QList<std::tuple<const char *, TMakePending, QEvent::Type, bool>> cases = {
        {"posted event",
         [](TWatched &w, bool &, QTimer &) {
             QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
         },
         QEvent::User, true},
        {"queued call",
         [](TWatched &w, bool &ran, QTimer &) {
             QMetaObject::invokeMethod(
                 &w, [&ran] { ran = true; }, Qt::QueuedConnection);
         },
         QEvent::None, true},
        {"call queued by another thread",
         [](TWatched &w, bool &ran, QTimer &) {
             std::thread other([&] {
                 QMetaObject::invokeMethod(
                     &w, [&ran] { ran = true; }, Qt::QueuedConnection);
             });
             other.join();
         },
         QEvent::None, true},
        {"zero timer",
         [](TWatched &, bool &ran, QTimer &timer) {
             QObject::connect(&timer, &QTimer::timeout, [&ran] { ran = true; });
             timer.start(0);
         },
         QEvent::None, false},
        {"timer that is due",
         [](TWatched &, bool &ran, QTimer &timer) {
             QObject::connect(&timer, &QTimer::timeout, [&ran] { ran = true; });
             timer.start(2);
             // On Windows a short timer is a multimedia timer whose thread posts the event;
             // under Wine on a loaded machine that thread may run a good while late. A fixed
             // wait: that the event is pending cannot be seen without taking it up.
             QThread::msleep(150);
         },
         QEvent::None, false},
        {"paint asked for", [](TWatched &w, bool &, QTimer &) { w.update(); }, QEvent::Paint, true},
        {"mouse click from the window system",
         [](TWatched &w, bool &, QTimer &) {
             for (const auto &[buttons, type] :
                  {std::pair(Qt::MouseButtons(Qt::LeftButton), QEvent::MouseButtonPress),
                   std::pair(Qt::MouseButtons(), QEvent::MouseButtonRelease)})
                 QWindowSystemInterface::handleMouseEvent<
                     QWindowSystemInterface::AsynchronousDelivery>(
                     w.windowHandle(), QPointF(20, 30), w.mapToGlobal(QPointF(20, 30)), buttons,
                     Qt::LeftButton, type);
         },
         QEvent::MouseButtonRelease, false},
        {"key press from the window system",
         [](TWatched &w, bool &, QTimer &) {
             QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                 w.windowHandle(), QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
                 QStringLiteral("a"));
         },
         QEvent::KeyPress, false},
        // The offscreen platform answers a resize at once, as a window manager later would.
        {"resize by the window system",
         [](TWatched &w, bool &, QTimer &) { w.windowHandle()->resize(260, 190); }, QEvent::Resize,
         false},
    };
    const bool rowPump = QByteArray(QTest::currentTestFunction()).startsWith("rowPump");
    for (const auto &[name, make, arrives, posted] : cases) {
        QTest::addRow("%s, first call", name) << make << arrives << posted;
        if (!rowPump)
            QTest::addRow("%s, after idle calls", name) << make << arrives << posted;
    }
}

void TestPump::pendingEventRunsInTheCall()
{
    QFETCH(TMakePending, makePending);
    QFETCH(QEvent::Type, arrives);
    TWatched window;
    window.resize(200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    // A pump that remembered having nothing to do would miss what comes next.
    if (QByteArray(QTest::currentDataTag()).endsWith("after idle calls"))
        for (int i = 0; i < 2000; ++i)
            TApplication::ProcessMessages();
    window.Seen.clear();
    bool ran = false;
    QTimer timer;
    timer.setSingleShot(true);
    makePending(window, ran, timer);
    QVERIFY(!ran);
    QVERIFY(arrives == QEvent::None || !window.Seen.contains(arrives));
    TApplication::ProcessMessages();
    if (arrives == QEvent::None)
        QVERIFY(ran);
    else
        QVERIFY2(window.Seen.contains(arrives), qPrintable(QString::number(arrives)));
}

void TestPump::rowPumpRunsPostedAtOnceTheRestByTheClock_data()
{
    pendingEventRunsInTheCall_data();
}

// Right after a full pass, as in a redraw's rows: what Qt has posted runs in the next call; the
// window system's input and the timers come once the interval has passed, by the row pump alone.
void TestPump::rowPumpRunsPostedAtOnceTheRestByTheClock()
{
    QFETCH(TMakePending, makePending);
    QFETCH(QEvent::Type, arrives);
    QFETCH(bool, posted);
    TWatched window;
    window.resize(200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TApplication::ProcessMessages();
    window.Seen.clear();
    bool ran = false;
    QTimer timer;
    timer.setSingleShot(true);
    const auto arrived = [&] {
        return arrives == QEvent::None ? ran : window.Seen.contains(arrives);
    };
    makePending(window, ran, timer);
    TApplication::ProcessPostedMessages();
    if (posted)
        QVERIFY(arrived());
    QElapsedTimer clock;
    clock.start();
    while (!arrived() && clock.elapsed() < 2000)
        TApplication::ProcessPostedMessages();
    QVERIFY(arrived());
}

void TestPump::waitingRunsEventsUntilTheDeadline_data()
{
    QTest::addColumn<int>("deadline"); // milliseconds
    QTest::addColumn<int>("timerMs");  // a timer's interval
    QTest::addColumn<bool>("timerRuns");
    // A full pass under Wine on a loaded machine may take tens of milliseconds.
    QTest::newRow("deadline passed: pending events only") << 0 << 1000 << false;
    QTest::newRow("deadline ahead: events as they come") << 120 << 40 << true;
}

void TestPump::waitingRunsEventsUntilTheDeadline()
{
    QFETCH(int, deadline);
    QFETCH(int, timerMs);
    QFETCH(bool, timerRuns);
    constexpr int Slack = 1000, Tries = 3;
    // A machine that holds the process up (a loaded one, or Wine's timer thread late) may let the
    // timer fall due before the first pass, or the wait overrun: such a try tells nothing of the
    // pump and is made again; a fault of the pump's shows on every try.
    for (int attempt = 1;; ++attempt) {
        QObject receiver;
        bool posted = false, timed = false;
        QMetaObject::invokeMethod(
            &receiver, [&] { posted = true; }, Qt::QueuedConnection);
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, [&] { timed = true; });
        timer.start(timerMs);
        const QDeadlineTimer until(deadline);
        QElapsedTimer clock;
        clock.start();
        TApplication::ProcessMessages(until);
        const qint64 elapsed = clock.elapsed();
        QVERIFY(posted);
        QVERIFY(until.hasExpired());
        QVERIFY(elapsed >= deadline);
        const bool heldUp = (!timerRuns && elapsed >= timerMs) || elapsed >= deadline + Slack;
        if (heldUp && attempt < Tries)
            continue;
        QCOMPARE(timed, timerRuns);
        QVERIFY2(elapsed < deadline + Slack, qPrintable(QString::number(elapsed)));
        break;
    }
}

// The program's application object, whose dispatcher lets the pump tell that nothing is
// pending: the "after idle calls" rows hold that question to the whole pass's answer.
int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    TestPump test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pump.moc"
