// SPDX-License-Identifier: MIT
// Tests of DrawDial's pumps on a real platform (offscreen, xcb, Windows'): a posted event, a key,
// a click and a timer that come while a redraw is under way run inside it, before it returns;
// input runs within a millisecond of its arrival; the window system is asked by the clock, not
// after every row.
#include "dial/dial.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/form.h"

#include <qpa/qwindowsysteminterface.h>

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#if !defined(Q_OS_WIN)
#include <pthread.h>
#include <time.h>
#endif

namespace {

constexpr int Side = 320; ///< of the test layers, pixels
/// Beyond the fast walk's reach: every pixel by the plain rule, so that a redraw takes long
/// enough (about a fifth of a second) for input from another process to come in between rows.
constexpr float SlowAngle = 2000.0f; ///< radians

bool Redrawing; ///< DrawDial has been called and has not returned

/// The clock that an input's wait for the program's thread is read on, from any thread. On Linux
/// it is that thread's processor time, so that a machine busy with other work, which may take the
/// processor away at any moment, lengthens no wait. Windows (and Wine) has no such clock finer
/// than its scheduler's tick, and the wall clock serves.
#if defined(Q_OS_WIN)
class TProgramClock
{
  public:
    TProgramClock() { wall.start(); }
    qint64 Now() const { return wall.nsecsElapsed(); } ///< nanoseconds
    static const char *Name() { return "wall clock"; }
    /// It runs on while other processes have the processor.
    static constexpr bool CountsOthers = true;

  private:
    QElapsedTimer wall;
};
#else
class TProgramClock
{
  public:
    TProgramClock() { pthread_getcpuclockid(pthread_self(), &id); }
    qint64 Now() const ///< nanoseconds
    {
        timespec t{};
        clock_gettime(id, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    static const char *Name() { return "program's processor time"; }
    static constexpr bool CountsOthers = false;

  private:
    clockid_t id{};
};
#endif

/// The dial's window; notes what reaches it while DrawDial runs, and when each key came.
class TDialWindow : public TForm
{
  public:
    TDialWindow() : TForm(TBorderStyle::Single) {}
    QList<QEvent::Type> SeenInRedraw;
    const TProgramClock *KeyClock = nullptr;
    std::vector<qint64> KeysTakenUp; ///< nanoseconds of KeyClock

  protected:
    bool event(QEvent *event) override
    {
        if (Redrawing)
            SeenInRedraw.append(event->type());
        if (KeyClock != nullptr && Redrawing && event->type() == QEvent::KeyPress)
            KeysTakenUp.push_back(KeyClock->Now());
        return TForm::event(event);
    }
};

/// Notes when each full pass of the event loop starts: every dispatcher says it is awake then.
class TFullPasses
{
  public:
    TFullPasses()
    {
        clock.start();
        connection =
            QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                             [this] { Starts.push_back(clock.nsecsElapsed()); });
    }
    ~TFullPasses() { QObject::disconnect(connection); }
    TFullPasses(const TFullPasses &) = delete;
    TFullPasses &operator=(const TFullPasses &) = delete;

    std::vector<qint64> Starts; ///< nanoseconds since the count began

  private:
    QElapsedTimer clock;
    QMetaObject::Connection connection;
};

void SendKeyFromReader(QWindow *window)
{
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
}

TImage Layer(QRgb colour)
{
    QImage image(Side, Side, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    for (int y = 4; y < Side / 2; ++y)
        image.setPixel(Side / 2, y, colour);
    return TImage(image);
}

/// Runs f in the pump after the first row DrawDial turns.
void AfterFirstRow(std::function<void()> f)
{
    QTimer::singleShot(0, std::move(f));
}

bool OnXcb()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

/// What a test row makes come during the redraw; run in a thread of its own, while the
/// program's thread turns rows.
using TArrival = std::function<void(TDialWindow &)>;

/// Input from the X server, through xdotool.
TArrival XdoTool(std::function<QStringList(TDialWindow &)> arguments)
{
    return
        [arguments](TDialWindow &w) { QProcess::execute(QStringLiteral("xdotool"), arguments(w)); };
}

} // namespace

class TestRedraw : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void arrivesDuringRedrawRunsInIt_data();
    void arrivesDuringRedrawRunsInIt();
    void timerFallingDueRunsInIt();
    void inputTakenUpWithinAMillisecond();
    void windowSystemAskedByTheClock();

  private:
    std::unique_ptr<TDialWindow> window;
    /// Runs DrawDial with every layer to turn; true where `done` was set before it returned.
    bool Redraw(const std::atomic<bool> &done);
};

void TestRedraw::initTestCase()
{
    window = std::make_unique<TDialWindow>();
    window->setFixedSize(Side + 100, Side + 100);
    window->move(0, 0);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
}

void TestRedraw::init()
{
    ResetDial();
    QImage face(Side + 80, Side + 80, QImage::Format_RGB32);
    face.fill(qRgb(90, 100, 110));
    Background = TImage(face);
    Scene = TImage(face.copy());
    const QRgb colours[3] = {qRgb(200, 10, 10), qRgb(10, 200, 10), qRgb(10, 10, 200)};
    for (int k = MK; k <= ARK; ++k) {
        Layers[k].Source = Layer(colours[k]);
        Layers[k].Turned = Layer(colours[k]);
        Layers[k].Turned.SetTransparent(true);
    }
    CenterX = CenterY = Side / 2;
    DialCanvas = window->Canvas();
    // Nothing left over from before.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    window->SeenInRedraw.clear();
}

void TestRedraw::cleanup()
{
    DialCanvas = nullptr;
    ResetDial();
}

bool TestRedraw::Redraw(const std::atomic<bool> &done)
{
    // Other angles than those drawn last, or a redraw after the first would turn nothing.
    const float angle = DrawnAngle[MK] == SlowAngle ? SlowAngle + 3.0f : SlowAngle;
    for (int k = MK; k <= ARK; ++k)
        LayerAngle[k] = angle + static_cast<float>(k);
    Redrawing = true;
    DrawDial();
    Redrawing = false;
    return done;
}

Q_DECLARE_METATYPE(TArrival)

void TestRedraw::arrivesDuringRedrawRunsInIt_data()
{
    QTest::addColumn<TArrival>("arrive");
    QTest::addColumn<QEvent::Type>("seen");
    QTest::newRow("posted event") << TArrival([](TDialWindow &w) {
        QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
    }) << QEvent::User;
    if (OnXcb()) {
        QTest::newRow("key") << XdoTool([](TDialWindow &) {
            return QStringList{QStringLiteral("key"), QStringLiteral("a")};
        }) << QEvent::KeyPress;
        QTest::newRow("click") << XdoTool([](TDialWindow &w) {
            const QPoint at = w.mapToGlobal(QPoint(20, 30));
            return QStringList{QStringLiteral("mousemove"), QString::number(at.x()),
                               QString::number(at.y()), QStringLiteral("click"),
                               QStringLiteral("1")};
        }) << QEvent::MouseButtonRelease;
        return;
    }
    // Elsewhere as a platform's reader thread hands input over.
    QTest::newRow("key") << TArrival([](TDialWindow &w) { SendKeyFromReader(w.windowHandle()); })
                         << QEvent::KeyPress;
    QTest::newRow("click") << TArrival([](TDialWindow &w) {
        for (const auto &[buttons, type] :
             {std::pair(Qt::MouseButtons(Qt::LeftButton), QEvent::MouseButtonPress),
              std::pair(Qt::MouseButtons(), QEvent::MouseButtonRelease)})
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                w.windowHandle(), QPointF(20, 30), w.mapToGlobal(QPointF(20, 30)), buttons,
                Qt::LeftButton, type);
    }) << QEvent::MouseButtonRelease;
}

// The arrival comes from another thread (or process) while the program's thread turns rows,
// not while a pump's pass runs, so that only the pumps after later rows can take it up.
void TestRedraw::arrivesDuringRedrawRunsInIt()
{
    QFETCH(TArrival, arrive);
    QFETCH(QEvent::Type, seen);
    std::atomic<bool> sent = false;
    std::thread other;
    AfterFirstRow([&] {
        other = std::thread([&] {
            // Not a wait for anything: it puts the arrival among the rows, after the pump's pass.
            QThread::msleep(5);
            arrive(*window);
            sent = true;
        });
    });
    const bool sentInTime = Redraw(sent);
    other.join();
    QVERIFY2(sentInTime, "the redraw was over before the input came");
    QVERIFY2(window->SeenInRedraw.contains(seen), qPrintable(QString::number(seen)));
}

// A timer started in the redraw's first pump falls due while rows are turned.
void TestRedraw::timerFallingDueRunsInIt()
{
    std::atomic<bool> due = false;
    bool ran = false;
    QElapsedTimer clock;
    AfterFirstRow([&] {
        clock.start();
        QTimer::singleShot(5, [&] { ran = Redrawing; });
    });
    Redraw(due);
    QVERIFY2(clock.elapsed() > 20, "the redraw was over before the timer fell due");
    QVERIFY(ran);
}

/// Notes the time after every row of a redraw: a posted call that posts itself again.
class TRowTimes
{
  public:
    explicit TRowTimes(const TProgramClock &clock) : clock(clock) { Post(); }
    ~TRowTimes()
    {
        running = false;
        QCoreApplication::sendPostedEvents();
    }
    TRowTimes(const TRowTimes &) = delete;
    TRowTimes &operator=(const TRowTimes &) = delete;

    /// Whether the program's thread went longer than `gap` (nanoseconds) between two rows while
    /// a key waited from `from` to `to`: on the wall clock, a machine busy with other work.
    bool HeldUp(qint64 from, qint64 to, qint64 gap) const
    {
        for (size_t i = 1; i < times.size(); ++i)
            if (times[i] > from && times[i - 1] < to && times[i] - times[i - 1] > gap)
                return true;
        return false;
    }

  private:
    void Post()
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                if (!running)
                    return;
                times.push_back(clock.Now());
                Post();
            },
            Qt::QueuedConnection);
    }

    const TProgramClock &clock;
    std::vector<qint64> times;
    bool running = true;
};

// Keys come from another thread while slow rows are turned; each is taken up, inside the redraw,
// within a millisecond of the program's thread's time after it came. On the wall clock a key
// during whose wait the thread was held up between two rows (a row takes well under a
// millisecond) is not judged, nor one that came after the redraw, and redraws are repeated until
// enough keys are.
void TestRedraw::inputTakenUpWithinAMillisecond()
{
    if (!qEnvironmentVariableIsEmpty("VILOR_TEST_EMULATOR"))
        QSKIP("under an emulator a row alone takes longer than the bound");
    constexpr int Keys = 20, Judged = 10;
    constexpr qint64 Bound = 1000000; ///< nanoseconds
    constexpr qint64 RowGap = 750000; ///< nanoseconds: a slow row takes 0.2 ms
    const TProgramClock clock;
    int judged = 0;
    // Under a CPU hog the thread is held up often: the redraws go on until enough keys have
    // been judged, for half a minute at most.
    const QDeadlineTimer enough(std::chrono::seconds(30));
    while (judged < Judged && !enough.hasExpired()) {
        window->KeyClock = &clock;
        window->KeysTakenUp.clear();
        std::vector<qint64> arrived(Keys);
        std::atomic<bool> sent = false;
        std::thread other;
        AfterFirstRow([&] {
            other = std::thread([&] {
                for (int i = 0; i < Keys; ++i) {
                    // Spaced unevenly, so that the keys fall at every point between two passes.
                    QThread::usleep(2000 + 397 * (i % 5));
                    arrived[i] = clock.Now();
                    SendKeyFromReader(window->windowHandle());
                }
                sent = true;
            });
        });
        {
            const TRowTimes rows(clock);
            Redraw(sent);
            const qint64 end = clock.Now();
            other.join();
            window->KeyClock = nullptr;
            // The keys that came after the redraw, out of the way of the next.
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            for (int i = 0; i < Keys; ++i) {
                // On a busy machine the keys may outlast the redraw: one that came within the
                // bound of its end may be taken up after it.
                if (size_t(i) >= window->KeysTakenUp.size()) {
                    QVERIFY2(arrived[i] > end - Bound,
                             qPrintable(QStringLiteral("key %1 came %2 ms before the redraw's end "
                                                       "and was not taken up in it")
                                            .arg(i)
                                            .arg(double(end - arrived[i]) * 1e-6)));
                    continue;
                }
                const qint64 takenUp = window->KeysTakenUp[i], wait = takenUp - arrived[i];
                const bool heldUp = rows.HeldUp(arrived[i], takenUp, RowGap);
                qInfo("key %2d came at %9.3f ms, taken up at %9.3f ms: %.3f ms later%s", i,
                      double(arrived[i]) * 1e-6, double(takenUp) * 1e-6, double(wait) * 1e-6,
                      heldUp ? ", the thread held up meanwhile" : "");
                if (heldUp)
                    continue;
                ++judged;
                QVERIFY2(wait <= Bound, qPrintable(QStringLiteral("key %1: %2 ms on the %3")
                                                       .arg(i)
                                                       .arg(double(wait) * 1e-6)
                                                       .arg(QString::fromLatin1(clock.Name()))));
            }
        }
    }
    // On the wall clock a thread that other processes hold up at every key cannot be told from
    // one that takes its keys up late; on the program's processor time it can.
    if (judged < Judged && TProgramClock::CountsOthers)
        QSKIP("other processes held the program's thread up at nearly every key");
    QVERIFY2(judged >= Judged, "the program's thread held up too often to judge");
}

// With nothing arriving, an ordinary redraw (the fast kernels' rows, under a microsecond each)
// asks the window system once per FullPassInterval at most, besides its first row and its end.
void TestRedraw::windowSystemAskedByTheClock()
{
    for (int k = MK; k <= ARK; ++k)
        LayerAngle[k] = 0.5f + static_cast<float>(k);
    const TFullPasses passes;
    QElapsedTimer clock;
    clock.start();
    DrawDial();
    const qint64 took = clock.nsecsElapsed();
    const auto bound = size_t(took / TPump::FullPassInterval.count() + 2);
    qInfo("%zu full passes in a redraw of %.3f ms; at most %zu", passes.Starts.size(),
          double(took) * 1e-6, bound);
    QVERIFY2(bound < size_t(3 * Side), "the redraw too slow for a count to tell");
    QVERIFY(!passes.Starts.empty());
    QVERIFY(passes.Starts.size() <= bound);
}

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    TestRedraw test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_redraw.moc"
