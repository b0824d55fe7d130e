// SPDX-License-Identifier: MIT
// Tests of setting a quantity by a click on the dial, with mouse releases on the window.
#include "tests/app/drive.h"
#include "tests/app/fixture.h"

#include "model/instrument.h"
#include "toolkit/widgets/groupbox.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/radiogroup.h"
#include "toolkit/widgets/speedbutton.h"

// Clicks the running main window at offsets from CentreOnWindow and compares the number that lands
// in a field with one worked out by hand. The item chosen in rgSet decides which field is written,
// and a course also depends on the heading in seMK, so both are prepared before the click. Further
// tests cover a typed heading, clicks that land on controls, and a click while sbFlight is down,
// where the field changes but the dial's angle does not.
class TestMouseSet : public TRunningProgramTest
{
    Q_OBJECT
  private slots:
    void release_data();
    void release();
    void courseTakesTypedHeading();
    void releaseOnControlsSetsNothing();
    void clickDuringFlightWritesFieldOnly();
};

// Expected values follow from the clockwise angle a between straight up and the click: item 0
// expects a, item 1 expects a plus mk, item 2 expects 360 minus a. The mouse button varies between
// rows without entering the sum.
void TestMouseSet::release_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("mk");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    const Qt::MouseButton L = Qt::LeftButton, R = Qt::RightButton, M = Qt::MiddleButton;
    QTest::newRow("up, kur") << 0 << -100 << 0 << 0 << L << "seARK"
                             << "0";
    QTest::newRow("up, course") << 0 << -100 << 1 << 40 << L << "seKZ"
                                << "40";
    QTest::newRow("up, heading") << 0 << -100 << 2 << 0 << L << "seMK"
                                 << "360";
    QTest::newRow("right, kur") << 100 << 0 << 0 << 0 << R << "seARK"
                                << "90";
    QTest::newRow("right, heading") << 100 << 0 << 2 << 0 << M << "seMK"
                                    << "270";
    // 90 + 300 = 390, which is past the full circle and comes back as 30.
    QTest::newRow("right, course from 300") << 100 << 0 << 1 << 300 << L << "seKZ"
                                            << "30";
    // 90 + 270 = 360 exactly, and stays 360 instead of becoming 0.
    QTest::newRow("right, course from 270") << 100 << 0 << 1 << 270 << L << "seKZ"
                                            << "360";
    QTest::newRow("below, kur") << 0 << 100 << 0 << 0 << M << "seARK"
                                << "180";
    QTest::newRow("left, heading") << -100 << 0 << 2 << 0 << L << "seMK"
                                   << "90";
    QTest::newRow("upper left, kur") << -100 << -100 << 0 << 0 << R << "seARK"
                                     << "315";
    QTest::newRow("upper right, heading") << 100 << -100 << 2 << 0 << L << "seMK"
                                          << "315";
    // One pixel left at 120 up is about 359.5 degrees, which rounds to 360, while the exact
    // vertical of the first row gives 0.
    QTest::newRow("just left of up, kur") << -1 << -120 << 0 << 0 << L << "seARK"
                                          << "360";
    // 359.5 + 10 = 369.5; less the full circle and rounded, that is 10.
    QTest::newRow("just left of up, course") << -1 << -120 << 1 << 10 << L << "seKZ"
                                             << "10";
    QTest::newRow("just right of up, heading") << 1 << -120 << 2 << 0 << L << "seMK"
                                               << "360";
    // The centre has no direction; the expected values are those of a click to the right, 90 and,
    // for the heading, 270.
    QTest::newRow("centre, kur") << 0 << 0 << 0 << 0 << L << "seARK"
                                 << "90";
    QTest::newRow("centre, heading") << 0 << 0 << 2 << 0 << R << "seMK"
                                     << "270";
}

void TestMouseSet::release()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, item);
    QFETCH(int, mk);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, field);
    QFETCH(QString, value);
    fmMain->seMK->SetValue(mk);
    fmMain->sbMKSetClick(fmMain);
    fmMain->rgSet->SetItemIndex(item);
    const QPoint at(CentreOnWindow + dx, CentreOnWindow + dy);
    // Guards the row itself: the point must hit the bare client area, since a control there would
    // take the click.
    QCOMPARE(fmMain->childAt(at), fmMain->ClientArea());
    ClickAt(at, button);
    QCOMPARE(fmMain->findChild<TSpinEdit *>(field)->Text(), value);
    // The setting followed at once: the dial shows what the fields hold.
    QCOMPARE(LayerAngle[MK], HeadingAngle(fmMain->seMK->Value()));
    QCOMPARE(LayerAngle[ARK], NeedleAngle(fmMain->seARK->Value()));
    QCOMPARE(DrawnAngle[ARK], LayerAngle[ARK]);
}

void TestMouseSet::courseTakesTypedHeading()
{
    // The heading is only typed, without the sbMKSetClick call that release() makes, yet it
    // counts: 90 + 100 = 190.
    TypeInto(fmMain->seMK, QStringLiteral("100"));
    fmMain->rgSet->SetItemIndex(1);
    ClickAt(QPoint(CentreOnWindow + 100, CentreOnWindow));
    QCOMPARE(fmMain->seKZ->Text(), QStringLiteral("190"));
    QCOMPARE(LayerAngle[KZ], CourseAngle(190, 0.0f));
}

void TestMouseSet::releaseOnControlsSetsNothing()
{
    // A bevel line of the dial's frame and a label belong to their controls.
    ClickAt(QPoint(4, 200));
    ClickAt(QPoint(200, 515));
    Click(fmMain->lbMPR);
    ClickAt(fmMain->GroupBox2->mapTo(fmMain, QPoint(150, 90)));
    ClickAt(fmMain->rgSet->mapTo(fmMain, QPoint(180, 10)));
    QCOMPARE(fmMain->seARK->Text(), QStringLiteral("0"));
    // The bare window surface below the dial still sets the value.
    ClickAt(QPoint(CentreOnWindow, 530));
    QCOMPARE(fmMain->seARK->Text(), QStringLiteral("180"));
}

void TestMouseSet::clickDuringFlightWritesFieldOnly()
{
    fmMain->seARK->SetValue(30);
    fmMain->sbFlight->SetDown(true);
    ClickAt(QPoint(CentreOnWindow + 100, CentreOnWindow));
    QCOMPARE(fmMain->seARK->Text(), QStringLiteral("90"));
    // Neither the 30 put in the field nor the clicked 90 has reached the layer.
    QCOMPARE(LayerAngle[ARK], 0.0f);
    fmMain->sbStop->SetDown(true);
}

QTEST_MAIN(TestMouseSet)
#include "tst_mouseset.moc"
