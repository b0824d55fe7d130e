// SPDX-License-Identifier: MIT
// Tests of DrawDial's pumps on a real platform (offscreen, xcb, Windows'): a posted event, a key,
// a click and a timer that come while a redraw is under way run inside it, before it returns.
#include "dial/dial.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

#include <qpa/qwindowsysteminterface.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

constexpr int Side = 320; ///< of the test layers, pixels
/// Beyond the fast walk's reach: every pixel by the plain rule, so that a redraw takes long
/// enough (about a fifth of a second) for input from another process to come in between rows.
constexpr float SlowAngle = 2000.0f; ///< radians

bool Redrawing; ///< DrawDial has been called and has not returned

/// The dial's window; notes what reaches it while DrawDial runs.
class TDialWindow : public TForm
{
  public:
    TDialWindow() : TForm(TBorderStyle::Single) {}
    QList<QEvent::Type> SeenInRedraw;

  protected:
    bool event(QEvent *event) override
    {
        if (Redrawing)
            SeenInRedraw.append(event->type());
        return TForm::event(event);
    }
};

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
    for (int k = MK; k <= ARK; ++k)
        LayerAngle[k] = SlowAngle + static_cast<float>(k);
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
    QTest::newRow("key") << TArrival([](TDialWindow &w) {
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            w.windowHandle(), QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    }) << QEvent::KeyPress;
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

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    TestRedraw test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_redraw.moc"
