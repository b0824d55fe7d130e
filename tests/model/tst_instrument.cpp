// SPDX-License-Identifier: MIT
// Tests of the instrument's arithmetic: angles, the carry of КУР, the readouts, the steps.
#include "model/instrument.h"

#include <QTest>

#include <climits>
#include <cmath>

// Checks integer arithmetic on whole degrees and its conversion to float radians. The carry,
// bearing and step tests compare table rows with results worked out by hand, including sums that
// fold by 360 and sums that overflow 32 bits. The angle tests build on each other's subject:
// HeadingAngle() makes the stored float, AppliedHeading() turns it back into degrees, and
// CourseAngle() adds that same float to a further angle, so its rounding error carries into the
// course.
class TestInstrument : public QObject
{
    Q_OBJECT
  private slots:
    void carry_data();
    void carry();
    void bearings_data();
    void bearings();
    void appliedHeadingRoundTrips();
    void angles_data();
    void angles();
    void courseAddsStoredHeading();
    void anglesOfEverySettingAsInBinary128();
    void steps_data();
    void steps();
};

void TestInstrument::carry_data()
{
    QTest::addColumn<int>("kur");
    QTest::addColumn<int>("mk");
    QTest::addColumn<int>("applied");
    QTest::addColumn<int>("expected");
    // The change of heading is taken off kur: 30 - (90 - 0) = -60, and a negative result gains
    // 360, giving 300.
    QTest::newRow("30 then heading 90") << 30 << 90 << 0 << 300;
    QTest::newRow("from 10 to 350") << 20 << 350 << 10 << 40;
    // 20 - (10 - 350) = 360 is kept as 360, while the next row's 0 - 360 = -360 folds to 0, so
    // both ends of the circle can come out.
    QTest::newRow("from 350 to 10 gives 360") << 20 << 10 << 350 << 360;
    QTest::newRow("0 to 360 gives 0") << 0 << 360 << 0 << 0;
    QTest::newRow("unchanged heading keeps 0") << 0 << 40 << 40 << 0;
    QTest::newRow("unchanged heading keeps 360") << 360 << 40 << 40 << 360;
    QTest::newRow("-360 folds to 0") << 0 << 360 << 0 << 0;
    QTest::newRow("720 folds to 360") << 360 << 0 << 360 << 360;
    // 30 - 400 = -370 gains 360 once and stays negative: the fold is a single step, not a full
    // reduction to the circle.
    QTest::newRow("typed 400 leaves -10") << 30 << 400 << 0 << -10;
    // INT_MAX + 1 wraps to INT_MIN, which is negative and so gains 360. The sum must wrap and not
    // saturate.
    QTest::newRow("wraps in 32 bits") << INT_MAX << -1 << 0 << INT_MIN + 360;
}

void TestInstrument::carry()
{
    QFETCH(int, kur);
    QFETCH(int, mk);
    QFETCH(int, applied);
    QFETCH(int, expected);
    QCOMPARE(CarryKUR(kur, mk, applied), expected);
}

void TestInstrument::bearings_data()
{
    QTest::addColumn<int>("mk");
    QTest::addColumn<int>("kur");
    QTest::addColumn<QString>("mpr");
    QTest::addColumn<QString>("mps");
    QTest::newRow("kur 30") << 0 << 30 << "МПР=30°"
                            << "МПС=210°";
    // 90 + 300 = 390 folds to 30, the same bearing as in the row before, and the reverse bearing
    // is 30 + 180 = 210.
    QTest::newRow("mk 90 kur 300") << 90 << 300 << "МПР=30°"
                                   << "МПС=210°";
    QTest::newRow("zero") << 0 << 0 << "МПР=0°"
                          << "МПС=180°";
    // A sum of exactly 180 gains 180 and reads 360, not 0; in the next row 360 loses 180 and reads
    // 180.
    QTest::newRow("90 90") << 90 << 90 << "МПР=180°"
                           << "МПС=360°";
    QTest::newRow("180 180") << 180 << 180 << "МПР=360°"
                             << "МПС=180°";
    // 720 loses 360 once and stays at 360.
    QTest::newRow("360 360 folds once") << 360 << 360 << "МПР=360°"
                                        << "МПС=180°";
    QTest::newRow("mk 360 kur 0") << 360 << 0 << "МПР=360°"
                                  << "МПС=180°";
    QTest::newRow("typed 400 with 0") << 400 << 0 << "МПР=40°"
                                      << "МПС=220°";
    QTest::newRow("negative") << -50 << 0 << "МПР=-50°"
                              << "МПС=130°";
    // INT_MAX + 1 wraps to -2147483648, and the reverse is that number plus 180.
    QTest::newRow("wraps") << INT_MAX << 1 << "МПР=-2147483648°"
                           << "МПС=-2147483468°";
}

void TestInstrument::bearings()
{
    QFETCH(int, mk);
    QFETCH(int, kur);
    QFETCH(QString, mpr);
    QFETCH(QString, mps);
    const TBearings b = Bearings(mk, kur);
    QCOMPARE(QString::fromStdString(MPRText(b)), mpr);
    QCOMPARE(QString::fromStdString(MPSText(b)), mps);
}

void TestInstrument::appliedHeadingRoundTrips()
{
    // The angle passes through float radians, so turning it back must recover the whole degree
    // despite the rounding. The checks after the loop show that values outside 0 to 360 come back
    // unfolded.
    for (int mk = 0; mk <= 360; ++mk)
        QCOMPARE(AppliedHeading(HeadingAngle(mk)), mk);
    QCOMPARE(AppliedHeading(HeadingAngle(400)), 400);
    QCOMPARE(AppliedHeading(HeadingAngle(-7)), -7);
    QCOMPARE(AppliedHeading(0.0f), 0);
}

void TestInstrument::angles_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<float>("heading");
    QTest::addColumn<float>("needle");
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int d : {0, 1, 30, 90, 179, 180, 181, 270, 359, 360, 400}) {
        // The expected values are worked out in long double and narrowed to float once, at the
        // end.
        QTest::addRow("%d", d) << d << static_cast<float>(d * pi / 180)
                               << static_cast<float>(-d * pi / 180);
    }
}

void TestInstrument::angles()
{
    QFETCH(int, degrees);
    QFETCH(float, heading);
    QFETCH(float, needle);
    QCOMPARE(HeadingAngle(degrees), heading);
    QCOMPARE(NeedleAngle(degrees), needle);
    // Negative zero compares equal to zero, so the sign bit is tested separately.
    QVERIFY(std::signbit(NeedleAngle(0)) == false);
    // Negating INT_MIN in 32 bits wraps back to INT_MIN, so both functions see the same number of
    // degrees.
    QCOMPARE(NeedleAngle(INT_MIN), HeadingAngle(INT_MIN));
}

void TestInstrument::courseAddsStoredHeading()
{
    const long double pi = 3.141592653589793238462643383279502884L;
    const float heading = HeadingAngle(90);
    // The sum is taken in extended precision before it is stored: not the float sum.
    QCOMPARE(CourseAngle(30, heading),
             static_cast<float>(-30 * pi / 180 + static_cast<long double>(heading)));
    QCOMPARE(CourseAngle(0, heading), heading);
    // The sum does not cancel to 0: the float nearest π/2 lies about 4.4e-8 above it, and that
    // difference is the expected course.
    QCOMPARE(CourseAngle(90, heading), static_cast<float>(-90 * pi / 180 + heading));
}

// Each angle that a setting stores is the same float where long double is IEEE binary128
// (aarch64) as with x86-64's extended precision. No bound settles that for МК = ЗМПУ, where the
// course's sum cancels down to the heading's own float rounding error and so is as close to a
// half of the float grid as the last bits of extended precision. So every setting is worked out
// in binary128 as well, with GCC's __float128, where the processor has both.
void TestInstrument::anglesOfEverySettingAsInBinary128()
{
#if defined(__x86_64__) && defined(__SIZEOF_FLOAT128__)
    // π as a sum of three doubles, which binary128 rounds once.
    const __float128 pi = static_cast<__float128>(0x1.921fb54442d18p+1) +
                          static_cast<__float128>(0x1.1a62633145c07p-53) -
                          static_cast<__float128>(0x1.f1976b7ed8fbcp-109);
    // Covers 361 headings with 361 values of kz each, both ends included.
    for (int32_t mk = 0; mk <= 360; ++mk) {
        const float heading = HeadingAngle(mk);
        QCOMPARE(heading, static_cast<float>(static_cast<__float128>(mk) * pi / 180));
        QCOMPARE(NeedleAngle(mk), static_cast<float>(static_cast<__float128>(-mk) * pi / 180));
        for (int32_t kz = 0; kz <= 360; ++kz) {
            // The heading enters as the float already stored, widened without change, so its
            // rounding error is part of the expected sum.
            const float course = static_cast<float>(static_cast<__float128>(-kz) * pi / 180 +
                                                    static_cast<__float128>(heading));
            // This demands the identical float, where QCOMPARE on floats accepts a small relative
            // difference. Testing directly also builds the message for a mismatch alone.
            if (CourseAngle(kz, heading) != course)
                QFAIL(qPrintable(QStringLiteral("МК %1, ЗМПУ %2").arg(mk).arg(kz)));
        }
    }
#else
    // Reports the test as skipped on other processors or compilers, so that it does not count as
    // passed there.
    QSKIP("needs x86-64's extended precision and binary128 side by side");
#endif
}

void TestInstrument::steps_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("raise");
    QTest::addColumn<int>("written");
    QTest::newRow("358 up") << 358 << true << 360;
    // The wrap comes before the step: 360 becomes 0, then 2 is added. Going down, 0 becomes 360
    // and then 358.
    QTest::newRow("360 up wraps") << 360 << true << 2;
    // 359 is not the wrapping value, so it steps past 360 to 361; likewise 1 goes down to -1.
    QTest::newRow("359 up reaches bound") << 359 << true << 361;
    QTest::newRow("0 down wraps") << 0 << false << 358;
    QTest::newRow("1 down reaches bound") << 1 << false << -1;
    QTest::newRow("100 down") << 100 << false << 98;
}

void TestInstrument::steps()
{
    QFETCH(int, value);
    QFETCH(bool, raise);
    QFETCH(int, written);
    const TStepRule &rule = raise ? RaiseRule : LowerRule;
    // Stepped() is given the value after the wrap, so the wrap is applied here first. It matches
    // one exact value, not a range.
    const int32_t afterWrap = value == rule.WrapFrom ? rule.WrapTo : value;
    QCOMPARE(Stepped(afterWrap, rule), written);
}

QTEST_APPLESS_MAIN(TestInstrument)
#include "tst_instrument.moc"
