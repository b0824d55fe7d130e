// SPDX-License-Identifier: MIT
// Tests of what assistive technology reaches: the speed buttons' actions, which are their
// clicks, through the flight's states, and the About window's name and action.
#include "tests/app/drive.h"
#include "tests/app/fixture.h"

#include "model/instrument.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/imagecontrol.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/radiogroup.h"
#include "toolkit/widgets/speedbutton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTimer>

namespace {

QAccessibleActionInterface *ActionInterface(QWidget *control)
{
    return QAccessible::queryAccessibleInterface(control)->actionInterface();
}

/// Runs the one action that control offers, as assistive technology does.
void Press(QWidget *control)
{
    ActionInterface(control)->doAction(QAccessibleActionInterface::pressAction());
}

/// Waits until the event loop has taken up every event posted so far.
bool PostedTakenUp()
{
    bool reached = false;
    QObject marker;
    QMetaObject::invokeMethod(
        &marker, [&reached] { reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&reached] { return reached; });
}

/// Counts the requests to close a window.
class TCloseCounter : public QObject
{
  public:
    int closes = 0;

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        return false;
    }
};

} // namespace

class TestAccessible : public TRunningProgramTest
{
    Q_OBJECT
  private slots:
    void init();
    void flightButtons_data();
    void flightButtons();
    void aboutWindow_data();
    void aboutWindow();
    // Last, as sbExit's click asks the application to quit.
    void everySpeedButton_data();
    void everySpeedButton();

  private:
    /// A fresh program in place of the one that init made.
    bool Restart();
    /// Fields written without being applied, and seKZ disabled, so that every button's click
    /// operation changes something.
    static void Preset();
    /// Everything that a click operation can change.
    QStringList Snapshot() const;

    TCloseCounter closes;
};

void TestAccessible::init()
{
    TRunningProgramTest::init();
    fmMain->installEventFilter(&closes);
    closes.closes = 0;
}

bool TestAccessible::Restart()
{
    program.reset();
    program = std::make_unique<TProgram>();
    program->CreateMain();
    fmMain->installEventFilter(&closes);
    closes.closes = 0;
    return StartMain();
}

void TestAccessible::flightButtons_data()
{
    QTest::addColumn<bool>("flightButton"); // the action is sbFlight's, else sbStop's
    QTest::addColumn<bool>("inFlight");     // taken during a flight started from КУР 100
    QTest::addColumn<int>("kur");           // КУР when the action comes, outside a flight
    QTest::addColumn<bool>("flightDown");   // sbFlight once the click's operation has returned
    QTest::addColumn<bool>("flies");        // a flight has run
    QTest::addColumn<bool>("stopRan");      // the stop operation has run
    QTest::addColumn<int>("end");           // КУР at the end; 0 for short of 179

    QTest::newRow("sbFlight up, КУР 178: flies to 179")
        << true << false << 178 << false << true << true << 179;
    QTest::newRow("sbFlight up, КУР 180: refused")
        << true << false << 180 << false << false << false << 180;
    QTest::newRow("sbFlight up, КУР 360: refused")
        << true << false << 360 << false << false << false << 360;
    QTest::newRow("sbFlight down: the flight goes on")
        << true << true << 0 << true << true << true << 179;
    QTest::newRow("sbStop down: stays down, enables the fields")
        << false << false << 50 << false << false << true << 50;
    QTest::newRow("sbStop up: stops the flight")
        << false << true << 0 << false << true << true << 0;
}

void TestAccessible::flightButtons()
{
    QFETCH(bool, flightButton);
    QFETCH(bool, inFlight);
    QFETCH(int, kur);
    QFETCH(bool, flightDown);
    QFETCH(bool, flies);
    QFETCH(bool, stopRan);
    QFETCH(int, end);

    // Steps that take a while, so that an action taken during a flight lands within it.
    SetFlightPace(std::chrono::milliseconds(10));
    TSpeedButton *const button = flightButton ? fmMain->sbFlight : fmMain->sbStop;
    QCOMPARE(ActionInterface(button)->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
    fmMain->seARK->SetValue(inFlight ? 100 : kur);
    // Enabled again only by the stop operation.
    fmMain->seKZ->setEnabled(false);

    // Every event run: exactly one of the two down, the fields disabled exactly while flying.
    int broken = 0, flyingRuns = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        const bool flying = fmMain->sbFlight->Down();
        broken += flying == fmMain->sbStop->Down() || flying == fmMain->seMK->isEnabled();
        if (flying && ++flyingRuns == 3 && inFlight)
            Press(button);
    });
    watch.start(0);
    // As each click's operation returns; a repeated start's returns inside the first start's.
    QList<QList<bool>> afterClicks;
    QSignalSpy clicks(button, &TSpeedButton::clicked);
    connect(button, &TSpeedButton::clicked, this, [&] {
        afterClicks.append({fmMain->sbFlight->Down(), fmMain->seMK->isEnabled()});
    });

    Press(inFlight ? fmMain->sbFlight : button);
    // The click runs from the event loop, and a flight runs to its end in that event run.
    QTRY_COMPARE(clicks.count(), inFlight && flightButton ? 2 : 1);
    const int kurAtEnd = fmMain->seARK->Value();
    // That nothing moves after it is what is checked, so this wait is a fixed one.
    QTest::qWait(50);
    watch.stop();

    QCOMPARE(afterClicks.first(), (QList<bool>{flightDown, !flightDown}));
    QCOMPARE(broken, 0);
    QCOMPARE(flyingRuns > 0, flies);
    QVERIFY(fmMain->sbStop->Down());
    QVERIFY(!fmMain->sbFlight->Down());
    QCOMPARE(fmMain->seKZ->isEnabled(), stopRan);
    // Nothing moves once the flight is over.
    QCOMPARE(fmMain->seARK->Value(), kurAtEnd);
    if (end)
        QCOMPARE(kurAtEnd, end);
    else
        QVERIFY2(kurAtEnd > 100 && kurAtEnd < 179, qPrintable(fmMain->seARK->Text()));
    QCOMPARE(LayerAngle[ARK], flies ? NeedleAngle(kurAtEnd) : 0.0f);
}

void TestAccessible::aboutWindow_data()
{
    QTest::addColumn<bool>("onWindow"); // the window's own action, else its picture's

    QTest::newRow("window") << true;
    QTest::newRow("picture") << false;
}

void TestAccessible::aboutWindow()
{
    QFETCH(bool, onWindow);

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(fmAbout);
    QCOMPARE(window->text(QAccessible::Name), ApplicationTitle());
    QCOMPARE(window->role(), QAccessible::Window);
    QWidget *const target = onWindow ? static_cast<QWidget *>(fmAbout) : fmAbout->imAbout;
    QCOMPARE(ActionInterface(target)->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});

    // Shown and hidden twice, each time by accessible actions alone.
    for (int round = 0; round < 2; ++round) {
        Press(fmMain->sbAbout);
        QTRY_VERIFY(fmAbout->isVisible());
        Press(target);
        QTRY_VERIFY(!fmAbout->isVisible());
        QVERIFY(fmMain->isVisible());
    }
}

void TestAccessible::Preset()
{
    fmMain->seMK->SetValue(90);
    fmMain->seARK->SetValue(30);
    fmMain->seKZ->SetValue(44);
    fmMain->seKZ->setEnabled(false);
}

QStringList TestAccessible::Snapshot() const
{
    QStringList seen;
    for (TSpinEdit *field : {fmMain->seMK, fmMain->seARK, fmMain->seKZ})
        seen << field->objectName() + QLatin1Char('=') + field->Text() +
                    (field->isEnabled() ? QString() : QStringLiteral(" disabled"));
    seen << fmMain->lbMPR->text() << fmMain->lbMPS->text();
    for (const float angle : LayerAngle)
        seen << QStringLiteral("angle %1").arg(angle, 0, 'g', 9);
    seen << QStringLiteral("sbFlight down %1, sbStop down %2")
                .arg(fmMain->sbFlight->Down())
                .arg(fmMain->sbStop->Down());
    seen << QStringLiteral("rgSet %1").arg(fmMain->rgSet->ItemIndex());
    seen << QStringLiteral("About shown %1").arg(fmAbout->isVisible());
    seen << QStringLiteral("closes %1").arg(closes.closes);
    const QWidget *focus = QApplication::focusWidget();
    seen << QStringLiteral("focus ") + (focus ? focus->objectName() : QStringLiteral("none"));
    return seen;
}

void TestAccessible::everySpeedButton_data()
{
    QTest::addColumn<QString>("button");
    for (const char *name :
         {"sbMKSet", "sbMKPlus", "sbMKMinus", "sbARKSet", "sbARKPlus", "sbARKMinus", "sbKZSet",
          "sbKZPlus", "sbKZMinus", "sbFlight", "sbStop", "sbZero", "sbAbout", "sbExit"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestAccessible::everySpeedButton()
{
    QFETCH(QString, button);

    SetFlightPace(std::chrono::milliseconds(0));
    Preset();
    const QStringList before = Snapshot();
    auto *target = fmMain->findChild<TSpeedButton *>(button);
    QVERIFY(target);
    QCOMPARE(ActionInterface(target)->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
    QSignalSpy clicks(target, &TSpeedButton::clicked);
    Press(target);
    QTRY_COMPARE(clicks.count(), 1);
    // With whatever the operation left posted.
    QVERIFY(PostedTakenUp());
    const QStringList byAction = Snapshot();
    QVERIFY2(byAction != before, "the click operation ran");

    // The action did what a mouse click does on a program in the same state.
    QVERIFY(Restart());
    Preset();
    QCOMPARE(Snapshot(), before);
    Click(fmMain->findChild<TSpeedButton *>(button));
    QTRY_COMPARE(Snapshot(), byAction);
}

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
