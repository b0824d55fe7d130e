// SPDX-License-Identifier: MIT
// A storm of clicks arriving inside redraws and a flight: afterwards the fields, the angles,
// the readouts and the dial agree, and a close during it ends the program cleanly.
#include "tests/app/drive.h"
#include "tests/app/fixture.h"

#include "dial/turning.h"
#include "interaction/flight.h"
#include "model/instrument.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/radiogroup.h"
#include "toolkit/widgets/speedbutton.h"

#include <QRandomGenerator>
#include <QTimer>

// Sends a long series of random clicks into the running program and checks what is left
// afterwards. Storm() only starts a timer and returns; the clicks come as the event loop turns, so
// a test must run events after calling it. One test waits for the series to end and compares the
// fields, angles, readout and every turned pixel, and the other closes the program while it is
// going on.
class TestStress : public TWindowTest
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void stormLeavesConsistentState();
    void closeInStormEndsWithZero();

  private:
    // Clicks a random control or spot of the dial from inside the event runs, count times.
    void Storm(int count, quint32 seed);
};

void TestStress::initTestCase()
{
    // This slot hides the base class's one of the same name, so the common set-up has to be called
    // by hand.
    TWindowTest::initTestCase();
    // With no waiting between its steps a flight does not slow the storm down.
    SetFlightPace(std::chrono::milliseconds(0));
}

void TestStress::Storm(int count, quint32 seed)
{
    // Owned by the test object, which is how the waiting test can tell from its child timers that
    // the storm is over.
    auto *timer = new QTimer(this);
    auto *random = new QRandomGenerator(seed);
    // The lambda holds copies that it cannot change, so the count is kept behind a pointer.
    auto left = std::make_shared<int>(count);
    connect(timer, &QTimer::timeout, this, [=] {
        // A count of 600 gives 600 clicks; the tick after them finds -1 and cleans up.
        if (--*left < 0) {
            timer->stop();
            // The timer is still emitting its signal here, so it is deleted later, from the event
            // loop, and not on the spot.
            timer->deleteLater();
            delete random;
            return;
        }
        QWidget *targets[] = {fmMain->sbMKPlus,   fmMain->sbMKMinus, fmMain->sbARKPlus,
                              fmMain->sbARKMinus, fmMain->sbKZPlus,  fmMain->sbKZMinus,
                              fmMain->sbZero,     fmMain->sbFlight,  fmMain->sbStop,
                              fmMain->sbAbout,    fmMain->sbMKSet,   fmMain->sbARKSet};
        // Picks 0 to 11 choose a button and 12 to 15 the dial, so about a quarter of the clicks
        // land on or near the dial.
        const int pick = random->bounded(16);
        if (pick < 12) {
            Click(targets[pick]);
        } else {
            fmMain->rgSet->SetItemIndex(random->bounded(3));
            // The lower bound is included and the upper one is not: offsets run from -150 to 149.
            ClickAt(QPoint(CentreOnWindow + random->bounded(-150, 150),
                           CentreOnWindow + random->bounded(-150, 150)),
                    random->bounded(2) ? Qt::LeftButton : Qt::RightButton);
        }
    });
    timer->start(0);
}

void TestStress::stormLeavesConsistentState()
{
    TProgram program;
    program.CreateMain();
    QVERIFY(StartMain());
    fmMain->seARK->SetValue(100);
    // The fixed seed repeats the same series of draws on each run.
    Storm(600, 20261216);
    // Let the storm run out through whatever nests inside it.
    QTRY_VERIFY_WITH_TIMEOUT(
        fmMain->findChildren<QTimer *>().isEmpty() && findChildren<QTimer *>().isEmpty(), 60000);
    // The storm may end in mid-flight, when settings are not accepted, so the flight is stopped
    // before the last one is made.
    if (fmMain->sbFlight->Down())
        Click(fmMain->sbStop);
    QCoreApplication::processEvents();
    // The last operation is a heading setting; everything must follow from the fields.
    Click(fmMain->sbMKSet);
    const int32_t mk = fmMain->seMK->Value(), kur = fmMain->seARK->Value();
    QCOMPARE(LayerAngle[MK], HeadingAngle(mk));
    // The course is compared by way of the heading layer's angle, the one it was set against.
    QCOMPARE(LayerAngle[KZ], CourseAngle(fmMain->seKZ->Value(), LayerAngle[MK]));
    QCOMPARE(LayerAngle[ARK], NeedleAngle(kur));
    QCOMPARE(fmMain->lbMPR->text(), QString::fromStdString(MPRText(Bearings(mk, kur))));
    QVERIFY(fmMain->seMK->isEnabled() && fmMain->seARK->isEnabled() && fmMain->seKZ->isEnabled());
    for (int k = MK; k <= ARK; ++k) {
        QCOMPARE(DrawnAngle[k], LayerAngle[k]);
        const TDialLayer &layer = Layers[k];
        // Each pixel is worked out again by the plain rule, so a picture left over from an earlier
        // angle would show up.
        for (int i = 0; i < layer.Source.Height(); ++i)
            for (int j = 0; j < layer.Source.Width(); ++j)
                QCOMPARE(layer.Turned.Pixel(j, i),
                         PlainRulePixel(layer.Source, j, i, CenterX, CenterY, LayerAngle[k]));
    }
}

void TestStress::closeInStormEndsWithZero()
{
    TProgram program;
    program.CreateMain();
    QVERIFY(StartMain());
    fmMain->seARK->SetValue(20);
    Storm(200, 7);
    QTimer::singleShot(0, [] {
        Click(fmMain->sbFlight);
        // Exit is queued only after the click on Flight has returned, so it comes as an event of
        // its own among the storm's clicks.
        QTimer::singleShot(0, [] { Click(fmMain->sbExit); });
    });
    QTimer::singleShot(0, [] { Click(fmMain->sbFlight); });
    const int result = QCoreApplication::exec();
    QCOMPARE(result, 0);
    // The flight must have ended along with the loop, not merely been left behind.
    QVERIFY(!fmMain->sbFlight->Down());
}

QTEST_MAIN(TestStress)
#include "tst_stress.moc"
