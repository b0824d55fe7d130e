// SPDX-License-Identifier: MIT
// Tests of the flight imitation with real clicks on its buttons.
#include "tests/app/drive.h"
#include "tests/app/fixture.h"

#include "interaction/flight.h"
#include "model/instrument.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/radiogroup.h"
#include "toolkit/widgets/speedbutton.h"

#include <QTimer>

#include <functional>

// Drives the flight imitation by clicks and checks the КУР field, the needle's angle, the two
// buttons and whether the fields are enabled. A flight runs to its end inside the click that
// starts it, so a test that acts in mid-flight arms AtStep before that click. The posted probe
// then runs from the events handled during the flight's redraws, counting in steps and stepKur,
// and does its action nested within the starting click. Each test function begins with a fresh
// program and dial, so the needle's angle starts at 0.
class TestFlight : public TRunningProgramTest
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void refused_data();
    void refused();
    void flies_data();
    void flies();
    void stopInTheMiddle();
    void stopWithNoFlight();
    void repeatedStartCarriesOn();
    void repeatedStartRefusedEndsFlight();
    void dialClickDuringFlight_data();
    void dialClickDuringFlight();
    void quitDuringFlightWaitsForItsEnd();

  private:
    // Runs f inside the redraw of the given step (from 1), after one of its needle's rows.
    void AtStep(int step, std::function<void()> f);
    // A posted call that posts itself again, so that it runs after every row of a redraw, until
    // it has run f or the flight is over.
    void PostProbe(int step, std::function<void()> f);
    bool FieldsEnabled() const
    {
        return fmMain->seMK->isEnabled() && fmMain->seARK->isEnabled() && fmMain->seKZ->isEnabled();
    }

    int steps = 0;
    int stepKur = -1; ///< КУР of the step last counted
};

void TestFlight::initTestCase()
{
    // This slot hides the base class's slot of the same name, so the style is set only because it
    // is called here.
    TWindowTest::initTestCase();
    SetFlightPace(std::chrono::milliseconds(0));
}

void TestFlight::refused_data()
{
    QTest::addColumn<QString>("kur");
    // 0 and 360 lie on neither side of the approach, 179 and 181 are where flights end, and 180
    // lies between them.
    for (const char *kur : {"0", "360", "179", "180", "181", ""})
        QTest::newRow(*kur ? kur : "no number") << QString::fromLatin1(kur);
}

void TestFlight::refused()
{
    QFETCH(QString, kur);
    fmMain->seARK->SetText(kur);
    const QString mpr = fmMain->lbMPR->text();
    Click(fmMain->sbFlight);
    QVERIFY(fmMain->sbStop->Down());
    QVERIFY(!fmMain->sbFlight->Down());
    QVERIFY(FieldsEnabled());
    QCOMPARE(fmMain->seARK->Text(), kur);
    QCOMPARE(fmMain->lbMPR->text(), mpr);
    // The field was written but not applied to the dial, so an angle other than 0 would mean that
    // a refused start had turned the needle.
    QCOMPARE(LayerAngle[ARK], 0.0f);
}

void TestFlight::flies_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("steps");
    // КУР moves one degree a step, up to 179 from below 180 and down to 181 from above: 90 takes
    // 179 - 90 = 89 steps, and 359 takes 359 - 181 = 178.
    QTest::newRow("178") << 178 << 179 << 1;
    QTest::newRow("182") << 182 << 181 << 1;
    QTest::newRow("90") << 90 << 179 << 89;
    QTest::newRow("270") << 270 << 181 << 89;
    QTest::newRow("1") << 1 << 179 << 178;
    QTest::newRow("359") << 359 << 181 << 178;
}

void TestFlight::flies()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, steps);
    fmMain->seMK->SetValue(30);
    fmMain->seARK->SetValue(from);
    int disabledSteps = 0;
    QString lastSeen;
    // Counts the steps from the needle's angle as each one is drawn.
    std::function<void()> watch = [&] {
        // The timer can fire several times in one step, so a КУР text counts once. The starting
        // value is not counted: the needle still stands at 0 then, which does not match the field.
        if (!fmMain->seMK->isEnabled() && LayerAngle[ARK] == NeedleAngle(fmMain->seARK->Value()) &&
            fmMain->seARK->Text() != lastSeen) {
            lastSeen = fmMain->seARK->Text();
            ++disabledSteps;
        }
    };
    QTimer probe;
    connect(&probe, &QTimer::timeout, watch);
    probe.start(0);
    Click(fmMain->sbFlight);
    probe.stop();
    QCOMPARE(fmMain->seARK->Value(), to);
    QCOMPARE(disabledSteps, steps);
    QVERIFY(fmMain->sbStop->Down());
    QVERIFY(!fmMain->sbFlight->Down());
    QVERIFY(FieldsEnabled());
    QCOMPARE(LayerAngle[ARK], NeedleAngle(to));
    // Equal angles mean that the last redraw was completed, not just begun.
    QCOMPARE(DrawnAngle[ARK], LayerAngle[ARK]);
    const TBearings b = Bearings(30, to);
    QCOMPARE(fmMain->lbMPR->text(), QString::fromStdString(MPRText(b)));
    QCOMPARE(fmMain->lbMPS->text(), QString::fromStdString(MPSText(b)));
    // The flight moved the needle only.
    QCOMPARE(LayerAngle[MK], 0.0f);
    QCOMPARE(fmMain->seMK->Text(), QStringLiteral("30"));
}

void TestFlight::AtStep(int step, std::function<void()> f)
{
    steps = 0;
    // No КУР is negative, so the first step always differs from this and is counted.
    stepKur = -1;
    PostProbe(step, std::move(f));
}

void TestFlight::PostProbe(int step, std::function<void()> f)
{
    QMetaObject::invokeMethod(
        this,
        [this, step, f = std::move(f)]() mutable {
            const bool flying = fmMain->sbFlight->Down();
            // Angles that differ mean that the needle has been turned but its redraw is not
            // finished. Several probes can run within one redraw, so a step counts only when КУР
            // has changed since the last count.
            if (flying && LayerAngle[ARK] != DrawnAngle[ARK] && fmMain->seARK->Value() != stepKur) {
                stepKur = fmMain->seARK->Value();
                ++steps;
            }
            // The action runs once, as nothing is posted after it. While steps is 0 the probe
            // keeps itself alive, because it is armed before the flight starts. If a flight ends
            // short of the wanted step, the probe stops without running the action.
            if (steps == step)
                f();
            else if (flying || steps == 0)
                PostProbe(step, std::move(f));
        },
        Qt::QueuedConnection);
}

void TestFlight::stopInTheMiddle()
{
    fmMain->seARK->SetValue(100);
    bool enabledAtOnce = false;
    AtStep(10, [&] {
        Click(fmMain->sbStop);
        // Taken inside the flight, straight after the click on sbStop, to show that the stop does
        // not wait for the outer click to return.
        enabledAtOnce = FieldsEnabled() && fmMain->sbStop->Down();
    });
    Click(fmMain->sbFlight);
    QVERIFY(enabledAtOnce);
    const int kur = fmMain->seARK->Value();
    QVERIFY2(kur > 100 && kur < 179, qPrintable(fmMain->seARK->Text()));
    QCOMPARE(LayerAngle[ARK], NeedleAngle(kur));
    // A new start from there runs as usual.
    Click(fmMain->sbFlight);
    QCOMPARE(fmMain->seARK->Value(), 179);
    QVERIFY(FieldsEnabled());
}

void TestFlight::stopWithNoFlight()
{
    Click(fmMain->sbStop);
    QVERIFY(fmMain->sbStop->Down());
    QVERIFY(FieldsEnabled());
    QCOMPARE(fmMain->seARK->Text(), QStringLiteral("0"));
}

void TestFlight::repeatedStartCarriesOn()
{
    fmMain->seARK->SetValue(150);
    bool stillFlying = false;
    AtStep(5, [&] {
        Click(fmMain->sbFlight);
        // Read once the nested click has returned, while the first start is still running; the end
        // state alone could not tell a flight carried on from one stopped and begun again.
        stillFlying = fmMain->sbFlight->Down() && !fmMain->seARK->isEnabled();
    });
    Click(fmMain->sbFlight);
    QVERIFY(stillFlying);
    QCOMPARE(fmMain->seARK->Value(), 179);
    QVERIFY(FieldsEnabled());
    QVERIFY(fmMain->sbStop->Down());
}

void TestFlight::repeatedStartRefusedEndsFlight()
{
    fmMain->seARK->SetValue(150);
    AtStep(3, [&] {
        fmMain->rgSet->SetItemIndex(0);
        // A point straight below the centre gives КУР 180, from which a start is refused. The
        // final text of 180 shows that the first flight took no further step either.
        ClickAt(QPoint(CentreOnWindow, CentreOnWindow + 100));
        Click(fmMain->sbFlight);
    });
    Click(fmMain->sbFlight);
    QVERIFY(fmMain->sbStop->Down());
    QVERIFY(!fmMain->sbFlight->Down());
    QVERIFY(FieldsEnabled());
    QCOMPARE(fmMain->seARK->Text(), QStringLiteral("180"));
}

void TestFlight::dialClickDuringFlight_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("needle");
    // Offsets are from the dial's centre with y downwards, and bearings run clockwise from the
    // top: (100, 0) is 90 and (-100, -100) is 315. A flight already under way goes on from the new
    // КУР, even from 180, where a new start would be refused.
    QTest::newRow("180: one more step") << 0 << 100 << 179 << 179;
    QTest::newRow("90: approach again") << 100 << 0 << 179 << 179;
    QTest::newRow("315: from behind") << -100 << -100 << 181 << 181;
}

void TestFlight::dialClickDuringFlight()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, end);
    QFETCH(int, needle);
    fmMain->seARK->SetValue(20);
    AtStep(4, [&] { ClickAt(QPoint(CentreOnWindow + dx, CentreOnWindow + dy)); });
    Click(fmMain->sbFlight);
    QCOMPARE(fmMain->seARK->Value(), end);
    QCOMPARE(LayerAngle[ARK], NeedleAngle(needle));
    QVERIFY(FieldsEnabled());
}

void TestFlight::quitDuringFlightWaitsForItsEnd()
{
    fmMain->seARK->SetValue(120);
    bool openAfterExit = false;
    AtStep(2, [&] {
        Click(fmMain->sbExit);
        openAfterExit = fmMain->isVisible();
    });
    int result = -1;
    // The timer fires only once exec is running, so the flight and the click on sbExit both happen
    // inside the event loop whose end is checked. КУР 179 afterwards shows that the loop ended
    // only after the whole flight.
    QTimer::singleShot(0, [] { Click(fmMain->sbFlight); });
    result = QCoreApplication::exec();
    QVERIFY(openAfterExit);
    QCOMPARE(fmMain->seARK->Value(), 179);
    QCOMPARE(result, 0);
}

QTEST_MAIN(TestFlight)
#include "tst_flight.moc"
