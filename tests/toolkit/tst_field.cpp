// SPDX-License-Identifier: MIT
// Tests of the numeric fields' value rules: parsing a text, reading it, clamping a write.
#include "toolkit/widgets/field.h"

#include <QTest>

#include <optional>
#include <string>

// Holds ParseFieldNumber, FieldRead and FieldClamp to tables of inputs and expected results. Qt
// Test pairs each slot with the _data slot of the same name and runs it once per row, so both have
// to be renamed together. A row streams its values in the order and with the exact types of the
// addColumn calls, and the test fetches them by column name. The three tests share no state:
// parsing refuses a text, reading replaces a refused one by the minimum, and clamping alone
// applies a range.
class TestField : public QObject
{
    Q_OBJECT

  private slots:
    void parse_data();
    void parse();
    void readFallsBackToMinimum_data();
    void readFallsBackToMinimum();
    void clamp_data();
    void clamp();
};

void TestField::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<int>("number");

    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("lone plus") << QByteArray("+") << false << 0;
    QTest::newRow("lone minus") << QByteArray("-") << false << 0;
    QTest::newRow("digits") << QByteArray("12") << true << 12;
    QTest::newRow("zero") << QByteArray("0") << true << 0;
    QTest::newRow("leading zeros") << QByteArray("0090") << true << 90;
    QTest::newRow("plus sign") << QByteArray("+7") << true << 7;
    QTest::newRow("minus sign") << QByteArray("-5") << true << -5;
    // Parsing knows no field range: 400 is a valid number here, and only int32 limits what is
    // accepted.
    QTest::newRow("above the field range") << QByteArray("400") << true << 400;
    QTest::newRow("int32 max") << QByteArray("2147483647") << true << 2147483647;
    QTest::newRow("int32 max + 1") << QByteArray("2147483648") << false << 0;
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type than the column.
    QTest::newRow("int32 min") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
    QTest::newRow("int32 min - 1") << QByteArray("-2147483649") << false << 0;
    QTest::newRow("many digits") << QByteArray("99999999999999999999") << false << 0;
    QTest::newRow("decimal comma") << QByteArray("1,5") << false << 0;
    QTest::newRow("decimal point") << QByteArray("1.5") << false << 0;
    QTest::newRow("leading blank") << QByteArray(" 1") << false << 0;
    QTest::newRow("trailing blank") << QByteArray("1 ") << false << 0;
    // These two bytes are the UTF-8 form of U+0663, a digit to Unicode; only ASCII digits may
    // count.
    QTest::newRow("arabic-indic digit") << QByteArray("\xd9\xa3") << false << 0;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << false << 0;
    QTest::newRow("two signs") << QByteArray("+-1") << false << 0;
    QTest::newRow("sign after digits") << QByteArray("5-") << false << 0;
}

void TestField::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, isNumber);
    QFETCH(int, number);

    const std::optional<int32_t> parsed = ParseFieldNumber(std::string(text.constData()));
    QCOMPARE(parsed.has_value(), isNumber);
    // An empty optional must not be dereferenced; the 0 in the refused rows only fills the column.
    if (isNumber)
        QCOMPARE(*parsed, number);
}

void TestField::readFallsBackToMinimum_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("expected");

    QTest::newRow("empty reads the minimum") << QByteArray("") << 0 << 0;
    QTest::newRow("not a number, other minimum") << QByteArray("abc") << 10 << 10;
    // An overflowing text counts as no number, so it reads as the minimum -3 and not as the
    // largest int.
    QTest::newRow("too large, other minimum") << QByteArray("2147483648") << -3 << -3;
    QTest::newRow("number below the minimum unchanged") << QByteArray("-5") << 0 << -5;
    QTest::newRow("number above the range unchanged") << QByteArray("400") << 0 << 400;
    QTest::newRow("plain number") << QByteArray("+30") << 0 << 30;
}

void TestField::readFallsBackToMinimum()
{
    QFETCH(QByteArray, text);
    QFETCH(int, minValue);
    QFETCH(int, expected);

    QCOMPARE(FieldRead(std::string(text.constData()), minValue), expected);
}

void TestField::clamp_data()
{
    // Wider than the bounds, so that rows can hold values just outside int32.
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("expected");

    QTest::newRow("inside") << qint64(123) << 0 << 360 << 123;
    QTest::newRow("lower bound") << qint64(0) << 0 << 360 << 0;
    QTest::newRow("upper bound kept, not folded") << qint64(360) << 0 << 360 << 360;
    QTest::newRow("below") << qint64(-1) << 0 << 360 << 0;
    QTest::newRow("above") << qint64(361) << 0 << 360 << 360;
    // Narrowed to int32 before the comparison, this value would wrap to -2147483648 and give 0
    // instead of 360.
    QTest::newRow("beyond int32 above") << qint64(2147483648LL) << 0 << 360 << 360;
    QTest::newRow("beyond int32 below") << qint64(-2147483649LL) << 0 << 360 << 0;
    QTest::newRow("full range, int32 max")
        << qint64(2147483647) << int(-2147483647 - 1) << 2147483647 << 2147483647;
    // With the bounds reversed the minimum wins: 50 gives 10, not 5. std::clamp would be undefined
    // for such bounds.
    QTest::newRow("reversed range") << qint64(50) << 10 << 5 << 10;
}

void TestField::clamp()
{
    QFETCH(qint64, value);
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, expected);

    QCOMPARE(FieldClamp(value, minValue, maxValue), expected);
}

// The tested functions need no application object, so none is created.
QTEST_APPLESS_MAIN(TestField)
#include "tst_field.moc"
