// SPDX-License-Identifier: MIT
// Tests of the click's direction and the values it gives each quantity.
#include "interaction/clicksetting.h"

#include <QTest>

// Checks how an offset from the centre, with dy growing downwards, becomes a direction in degrees
// clockwise from straight up, and how that one unrounded direction yields three whole-degree
// values. Qt Test fills a table from the slot ending in _data and runs its partner once per row,
// while directionStaysInRange() sweeps a grid of offsets itself.
class TestClickSetting : public QObject
{
    Q_OBJECT
  private slots:
    void values_data();
    void values();
    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
    void directionStaysInRange();
};

void TestClickSetting::values_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("mk");
    QTest::addColumn<qint64>("kur");
    QTest::addColumn<qint64>("zmpu");
    QTest::addColumn<qint64>("heading");
    // Direction 0 gives 0 as kur but 360 as heading, which is 360 less the direction. The ll
    // suffix makes the literals match the qint64 columns.
    QTest::newRow("straight up") << 0 << -100 << 0 << 0ll << 0ll << 360ll;
    QTest::newRow("straight up, mk 40") << 0 << -100 << 40 << 0ll << 40ll << 360ll;
    QTest::newRow("right") << 100 << 0 << 0 << 90ll << 90ll << 270ll;
    // 300 + 90 = 390 folds to 30, while 270 + 90 = 360 in the next row is kept.
    QTest::newRow("right, mk 300 folds") << 100 << 0 << 300 << 90ll << 30ll << 270ll;
    QTest::newRow("right, mk 270 stays 360") << 100 << 0 << 270 << 90ll << 360ll << 270ll;
    QTest::newRow("below") << 0 << 100 << 0 << 180ll << 180ll << 180ll;
    QTest::newRow("left") << -100 << 0 << 0 << 270ll << 270ll << 90ll;
    QTest::newRow("upper left") << -100 << -100 << 0 << 315ll << 315ll << 45ll;
    QTest::newRow("upper right") << 100 << -100 << 0 << 45ll << 45ll << 315ll;
    // The direction is about 359.71, so it rounds up to 360 and not to 0, and the remaining 0.29
    // gives heading 0.
    QTest::newRow("just left of up") << -1 << -200 << 0 << 360ll << 360ll << 0ll;
    QTest::newRow("just left of up, mk 10") << -1 << -200 << 10 << 360ll << 10ll << 0ll;
    QTest::newRow("just right of up") << 1 << -200 << 0 << 0ll << 0ll << 360ll;
    // A zero offset has no direction of its own; the result is fixed at 90.
    QTest::newRow("centre") << 0 << 0 << 0 << 90ll << 90ll << 270ll;
    QTest::newRow("far off the face") << 400 << 400 << 0 << 135ll << 135ll << 225ll;
    QTest::newRow("typed mk beyond range") << 100 << 0 << 400 << 90ll << 130ll << 270ll;
}

void TestClickSetting::values()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, mk);
    QFETCH(qint64, kur);
    QFETCH(qint64, zmpu);
    QFETCH(qint64, heading);
    const long double d = ClickDegrees(dx, dy);
    QCOMPARE(ClickKUR(d), kur);
    QCOMPARE(ClickZMPU(mk, d), zmpu);
    QCOMPARE(ClickMK(d), heading);
}

void TestClickSetting::roundsHalvesToEven_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<qint64>("rounded");
    QTest::newRow("0.5") << 0.5 << 0ll;
    QTest::newRow("1.5") << 1.5 << 2ll;
    QTest::newRow("2.5") << 2.5 << 2ll;
    QTest::newRow("359.5") << 359.5 << 360ll;
    QTest::newRow("-0.5") << -0.5 << 0ll;
    QTest::newRow("44.4999") << 44.4999 << 44ll;
}

void TestClickSetting::roundsHalvesToEven()
{
    QFETCH(double, x);
    QFETCH(qint64, rounded);
    QCOMPARE(RoundHalfEven(x), rounded);
}

void TestClickSetting::directionStaysInRange()
{
    // Steps of 7 from -300 pass from -6 to 1, so neither offset is ever 0 here; the axes and the
    // centre are covered by the rows of values_data().
    for (int dx = -300; dx <= 300; dx += 7)
        for (int dy = -300; dy <= 300; dy += 7) {
            const long double d = ClickDegrees(dx, dy);
            QVERIFY2(d >= 0 && d <= 360, qPrintable(QStringLiteral("%1,%2").arg(dx).arg(dy)));
        }
}

QTEST_APPLESS_MAIN(TestClickSetting)
#include "tst_clicksetting.moc"
