// SPDX-License-Identifier: MIT
// Tests of the settings, the readouts, stepping and zeroing, with real events on the panel.
#include "tests/app/drive.h"
#include "tests/app/fixture.h"

#include "model/instrument.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/speedbutton.h"

// Drives the main window with typed text and clicks, then checks that the fields, the angles of
// the dial layers and the МПР and МПС readouts follow. A typed value stays pending until something
// applies it, and much of the code pins down what does: a Set button, a step, entering a field or
// a paint asked for by the system, but not DrawDial(). The tests meet the program through fmMain
// and the shared LayerAngle and DrawnAngle arrays, and they count on starting from heading 0 with
// Stop down.
class TestSettings : public TRunningProgramTest
{
    Q_OBJECT
  private slots:
    void startUpAppliesHeading();
    void workedExample();
    void headingTypedBeyondRange();
    void courseUsesAppliedHeading();
    void steps_data();
    void steps();
    void zeroKeepsReadouts();
    void arrowPressEntersFieldFirst();
    void systemPaintAppliesTypedValues();
    void ownRedrawRunsNoSetting();
    void guardsDuringFlight();
};

void TestSettings::startUpAppliesHeading()
{
    QCOMPARE(QApplication::focusWidget(), fmMain->seMK);
    QCOMPARE(fmMain->lbMPR->text(), QStringLiteral("МПР=0°"));
    QCOMPARE(fmMain->lbMPS->text(), QStringLiteral("МПС=180°"));
    QVERIFY(fmMain->sbStop->Down());
    QVERIFY(!fmMain->sbFlight->Down());
}

// Setting a new heading keeps the bearing and moves the needle field instead. At heading 0 a
// needle value of 30 gives МПР 0 + 30 = 30 and МПС 30 + 180 = 210. With heading 90 the needle
// field must become 30 - 90 + 360 = 300, and both readouts stay as they were.
void TestSettings::workedExample()
{
    TypeInto(fmMain->seARK, QStringLiteral("30"));
    Click(fmMain->sbARKSet);
    QCOMPARE(fmMain->lbMPR->text(), QStringLiteral("МПР=30°"));
    QCOMPARE(fmMain->lbMPS->text(), QStringLiteral("МПС=210°"));
    QCOMPARE(LayerAngle[ARK], NeedleAngle(30));
    TypeInto(fmMain->seMK, QStringLiteral("90"));
    Click(fmMain->sbMKSet);
    QCOMPARE(fmMain->seARK->Text(), QStringLiteral("300"));
    QCOMPARE(fmMain->lbMPR->text(), QStringLiteral("МПР=30°"));
    QCOMPARE(fmMain->lbMPS->text(), QStringLiteral("МПС=210°"));
    QCOMPARE(LayerAngle[MK], HeadingAngle(90));
    // The course layer is placed relative to the heading, so a heading setting has to turn it too,
    // though its own field still holds 0.
    QCOMPARE(LayerAngle[KZ], CourseAngle(0, HeadingAngle(90)));
    QCOMPARE(LayerAngle[ARK], NeedleAngle(300));
    // The loop runs over MK, KZ and ARK: the redraw must have caught up with the angles that were
    // set.
    for (int k = MK; k <= ARK; ++k)
        QCOMPARE(DrawnAngle[k], LayerAngle[k]);
    // The Set button leaves the focus where it was.
    QCOMPARE(QApplication::focusWidget(), fmMain->seMK);
}

// A typed heading of 400 is applied as it stands and is cut to 360 only when the field loses the
// focus. 30 - 400 lies more than a full turn below zero and the needle field ends at 0, so here
// the bearing is not kept: 400 + 0 - 360 = 40, and МПС is 220.
void TestSettings::headingTypedBeyondRange()
{
    TypeInto(fmMain->seARK, QStringLiteral("30"));
    Click(fmMain->sbARKSet);
    TypeInto(fmMain->seMK, QStringLiteral("400"));
    Click(fmMain->sbMKSet);
    QCOMPARE(fmMain->seARK->Text(), QStringLiteral("0"));
    QCOMPARE(fmMain->lbMPR->text(), QStringLiteral("МПР=40°"));
    QCOMPARE(fmMain->lbMPS->text(), QStringLiteral("МПС=220°"));
    // The layer's angle carries the heading without reducing it to one turn, so 400 can be read
    // back from it.
    QCOMPARE(AppliedHeading(LayerAngle[MK]), 400);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(fmMain->seMK->Text(), QStringLiteral("360"));
}

// The course is set against the heading last applied, not the one waiting in its field: 50 is
// typed but never set, so the course of 20 is worked out from a heading angle of 0 and МПР does
// not move.
void TestSettings::courseUsesAppliedHeading()
{
    TypeInto(fmMain->seMK, QStringLiteral("50"));
    TypeInto(fmMain->seKZ, QStringLiteral("20"));
    Click(fmMain->sbKZSet);
    QCOMPARE(LayerAngle[KZ], CourseAngle(20, 0.0f));
    QCOMPARE(fmMain->lbMPR->text(), QStringLiteral("МПР=0°"));
}

// Rows for steps(), which Qt Test runs once for each. A row gives the applied state, a text typed
// but not applied, and the expected fields and МПР. A step is 2 degrees; going up it stops at 360
// and going down at 0, and only the next step passes over the end.
void TestSettings::steps_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mk");
    QTest::addColumn<int>("kur");
    QTest::addColumn<int>("kz");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mkAfter");
    QTest::addColumn<QString>("kurAfter");
    QTest::addColumn<QString>("kzAfter");
    QTest::addColumn<QString>("mpr");
    // For the heading sbMKMinus goes up and sbMKPlus goes down, the reverse of the other two
    // pairs. The bearing is held: 358 + 10 - 360 = 8 before, 360 + 8 - 360 = 8 after.
    QTest::newRow("mk 358 up") << "sbMKMinus" << 358 << 10 << 0 << ""
                               << ""
                               << "360"
                               << "8"
                               << "0"
                               << "МПР=8°";
    // From 360 the step continues as if from 0 and gives 2, and the needle drops to 6 so that 2 +
    // 6 is still 8.
    QTest::newRow("mk 360 up") << "sbMKMinus" << 360 << 8 << 0 << ""
                               << ""
                               << "2"
                               << "6"
                               << "0"
                               << "МПР=8°";
    // Going down from 0 gives 358, and the needle's 360 becomes 2. Their sum is exactly 360, which
    // the readout shows as 360 and not as 0.
    QTest::newRow("mk 0 down") << "sbMKPlus" << 0 << 360 << 0 << ""
                               << ""
                               << "358"
                               << "2"
                               << "0"
                               << "МПР=360°";
    // The step starts from the typed 300 while the bearing comes from the applied 100 + 50 = 150.
    // The needle therefore becomes 150 - 302 + 360 = 208.
    QTest::newRow("mk typed 300 up") << "sbMKMinus" << 100 << 50 << 0 << "seMK"
                                     << "300"
                                     << "302"
                                     << "208"
                                     << "0"
                                     << "МПР=150°";
    // 359 + 2 would pass the end, so the value stops at 360 instead of becoming 1.
    QTest::newRow("kur 359 up") << "sbARKPlus" << 0 << 359 << 0 << ""
                                << ""
                                << "0"
                                << "360"
                                << "0"
                                << "МПР=360°";
    QTest::newRow("kur 360 up") << "sbARKPlus" << 0 << 360 << 0 << ""
                                << ""
                                << "0"
                                << "2"
                                << "0"
                                << "МПР=2°";
    // The same stop at the lower end: 1 goes to 0, not to 359.
    QTest::newRow("kur 1 down") << "sbARKMinus" << 0 << 1 << 0 << ""
                                << ""
                                << "0"
                                << "0"
                                << "0"
                                << "МПР=0°";
    QTest::newRow("kur 0 down") << "sbARKMinus" << 0 << 0 << 0 << ""
                                << ""
                                << "0"
                                << "358"
                                << "0"
                                << "МПР=358°";
    QTest::newRow("kur empty up") << "sbARKPlus" << 0 << 0 << 0 << "seARK"
                                  << ""
                                  << "0"
                                  << "2"
                                  << "0"
                                  << "МПР=2°";
    // The course has the same stops at 0 and 360, but it takes no part in the bearing, so МПР
    // stays 0 in these rows.
    QTest::newRow("kz 359 up") << "sbKZPlus" << 0 << 0 << 359 << ""
                               << ""
                               << "0"
                               << "0"
                               << "360"
                               << "МПР=0°";
    QTest::newRow("kz 0 down") << "sbKZMinus" << 0 << 0 << 0 << ""
                               << ""
                               << "0"
                               << "0"
                               << "358"
                               << "МПР=0°";
    QTest::newRow("kz empty down") << "sbKZMinus" << 0 << 0 << 0 << "seKZ"
                                   << ""
                                   << "0"
                                   << "0"
                                   << "358"
                                   << "МПР=0°";
}

void TestSettings::steps()
{
    QFETCH(QString, button);
    QFETCH(int, mk);
    QFETCH(int, kur);
    QFETCH(int, kz);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    // Apply the starting state, then type what the row leaves unapplied.
    fmMain->seMK->SetValue(mk);
    // The heading goes first because applying it rewrites the needle field. Were the needle's
    // value put in earlier, this call would change it and the row would start from another state.
    fmMain->sbMKSetClick(fmMain);
    fmMain->seARK->SetValue(kur);
    fmMain->seKZ->SetValue(kz);
    fmMain->sbARKSetClick(fmMain);
    fmMain->sbKZSetClick(fmMain);
    if (!field.isEmpty())
        TypeInto(fmMain->findChild<TSpinEdit *>(field), typed);
    // The buttons and fields are found by object name, so the names in the rows must match those
    // given to the widgets exactly.
    Click(fmMain->findChild<TSpeedButton *>(button));
    QTEST(fmMain->seMK->Text(), "mkAfter");
    QTEST(fmMain->seARK->Text(), "kurAfter");
    QTEST(fmMain->seKZ->Text(), "kzAfter");
    QTEST(fmMain->lbMPR->text(), "mpr");
    // The step must have been applied at once, with no Set button pressed: the layers are compared
    // with what the fields now show.
    QCOMPARE(LayerAngle[MK], HeadingAngle(fmMain->seMK->Value()));
    QCOMPARE(LayerAngle[ARK], NeedleAngle(fmMain->seARK->Value()));
}

// Zeroing clears the fields and turns the layers back but leaves the readouts alone. Heading 90
// with the needle's 30 gives МПР 30 and МПС 210, and these stay on show although fields of 0 would
// give 0 and 180.
void TestSettings::zeroKeepsReadouts()
{
    TypeInto(fmMain->seARK, QStringLiteral("30"));
    TypeInto(fmMain->seMK, QStringLiteral("90"));
    Click(fmMain->sbMKSet);
    Click(fmMain->sbZero);
    QCOMPARE(fmMain->seMK->Text(), QStringLiteral("0"));
    QCOMPARE(fmMain->seARK->Text(), QStringLiteral("0"));
    QCOMPARE(fmMain->seKZ->Text(), QStringLiteral("0"));
    for (int k = MK; k <= ARK; ++k) {
        QCOMPARE(LayerAngle[k], 0.0f);
        QCOMPARE(DrawnAngle[k], 0.0f);
    }
    QCOMPARE(fmMain->lbMPR->text(), QStringLiteral("МПР=30°"));
    QCOMPARE(fmMain->lbMPS->text(), QStringLiteral("МПС=210°"));
}

void TestSettings::arrowPressEntersFieldFirst()
{
    TypeInto(fmMain->seARK, QStringLiteral("40"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fmMain->seKZ);
    // Leaving the field with Tab must not apply its value, or the check after the click would
    // prove nothing.
    QVERIFY(LayerAngle[ARK] != NeedleAngle(40));
    // The up arrow sits in the upper right corner of the field.
    TSpinEdit *field = fmMain->seARK;
    // ClickAt takes a place in the main window, so the spot in the field is mapped to it first.
    ClickAt(field->mapTo(fmMain, QPoint(field->width() - 4, 4)));
    QCOMPARE(QApplication::focusWidget(), field);
    // Entering the field applies the typed 40 before the arrow acts. The arrow then changes only
    // the text to 41, which is left pending.
    QCOMPARE(LayerAngle[ARK], NeedleAngle(40));
    QCOMPARE(field->Text(), QStringLiteral("41"));
}

void TestSettings::systemPaintAppliesTypedValues()
{
    TypeInto(fmMain->seARK, QStringLiteral("75"));
    TypeInto(fmMain->seKZ, QStringLiteral("15"));
    QCOMPARE(LayerAngle[ARK], NeedleAngle(0));
    // update() only asks for a paint; the event runs below deliver it, and that paint applies both
    // pending fields.
    fmMain->update();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(LayerAngle[ARK], NeedleAngle(75));
    QCOMPARE(LayerAngle[KZ], CourseAngle(15, 0.0f));
    QCOMPARE(fmMain->lbMPR->text(), QStringLiteral("МПР=75°"));
}

void TestSettings::ownRedrawRunsNoSetting()
{
    TypeInto(fmMain->seARK, QStringLiteral("75"));
    // The counterpart of the test above: a redraw the program makes itself must leave the pending
    // 75 alone, so the needle layer and МПР stay at 0.
    DrawDial();
    QCoreApplication::processEvents();
    QCOMPARE(LayerAngle[ARK], NeedleAngle(0));
    QCOMPARE(fmMain->lbMPR->text(), QStringLiteral("МПР=0°"));
}

void TestSettings::guardsDuringFlight()
{
    // Left pending on purpose. If a click or the paint below got past the guard, the 30 would
    // reach the needle layer and its angle would no longer be 0.
    fmMain->seARK->SetValue(30);
    fmMain->sbFlight->SetDown(true);
    // The two buttons exclude each other: pressing Flight releases Stop.
    QVERIFY(!fmMain->sbStop->Down());
    const QString mpr = fmMain->lbMPR->text();
    for (QWidget *button :
         {static_cast<QWidget *>(fmMain->sbMKSet), static_cast<QWidget *>(fmMain->sbARKSet),
          static_cast<QWidget *>(fmMain->sbKZSet), static_cast<QWidget *>(fmMain->sbMKMinus),
          static_cast<QWidget *>(fmMain->sbMKPlus), static_cast<QWidget *>(fmMain->sbARKPlus),
          static_cast<QWidget *>(fmMain->sbARKMinus), static_cast<QWidget *>(fmMain->sbKZPlus),
          static_cast<QWidget *>(fmMain->sbKZMinus), static_cast<QWidget *>(fmMain->sbZero)})
        Click(button);
    // Entering a field and a system paint apply typed values at other times, so both are tried
    // here as well as the buttons.
    Click(fmMain->seARK);
    fmMain->update();
    QCoreApplication::processEvents();
    QCOMPARE(fmMain->seMK->Text(), QStringLiteral("0"));
    QCOMPARE(fmMain->seARK->Text(), QStringLiteral("30"));
    QCOMPARE(fmMain->lbMPR->text(), mpr);
    for (int k = MK; k <= ARK; ++k)
        QCOMPARE(LayerAngle[k], 0.0f);
    // Puts the panel back to rest, so that the flight state does not outlive the test.
    fmMain->sbStop->SetDown(true);
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
