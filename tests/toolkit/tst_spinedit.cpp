// SPDX-License-Identifier: MIT
// Tests of TSpinEdit with real key and mouse events: reading and writing, typing, stepping,
// rewriting on leaving, the accessible value.
#include "tests/toolkit/twofields.h"
#include "toolkit/widgets/spinedit.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

// Tests that need focus, keys or mouse use the two fields of TTwoFields and must show the form
// first; the others work on fields that are never shown. The expected texts rely on a range of 0
// to 360, which accessibleValue checks for the first field. Reading, leaving, stepping and writing
// treat out-of-range text differently, so a change to one of these rules should show in its own
// table.
class TestSpinEdit : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanup();

    void valueAndWrite_data();
    void valueAndWrite();
    void typing_data();
    void typing();
    void enterIsRefused_data();
    void enterIsRefused();
    void controlKeysEdit();
    void focusOutRewrite_data();
    void focusOutRewrite();
    void stepping_data();
    void stepping();
    void disabledFieldTakesNoInput();
    void accessibleValue_data();
    void accessibleValue();
    void accessibleWriteKeepsTheRange_data();
    void accessibleWriteKeepsTheRange();
};

// A fixed style keeps the layout of the arrows, which the mouse tests click, the same on all
// desktops.
void TestSpinEdit::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
}

// Runs after each test function and each data row, also after a failed one. The typing test
// changes the default locale, and without this reset its last choice would reach the tests that
// follow.
void TestSpinEdit::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

// Reading does not clamp: 400 and -5 come back as they are. Text that is not a whole number reads
// as the minimum, here 0.
void TestSpinEdit::valueAndWrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("read");

    QTest::newRow("number") << "42" << 42;
    QTest::newRow("outside the range, unchanged") << "400" << 400;
    QTest::newRow("negative, unchanged") << "-5" << -5;
    QTest::newRow("empty reads the minimum") << "" << 0;
    QTest::newRow("letters read the minimum") << "abc" << 0;
    QTest::newRow("decimal reads the minimum") << "1,5" << 0;
}

void TestSpinEdit::valueAndWrite()
{
    QFETCH(QString, text);
    QFETCH(int, read);

    TSpinEdit field;
    field.SetRange(0, 360);
    QCOMPARE(field.Text(), QStringLiteral("0"));
    // The text is kept as given, even "abc" or an empty one; SetText neither checks nor respells
    // it.
    field.SetText(text);
    QCOMPARE(field.Value(), read);
    QCOMPARE(field.Text(), text);

    // A write of the value read brings it into the range and spells it in decimal.
    field.SetValue(int64_t{field.Value()} * 1000);
    // For example, 42 becomes 42000 and is clamped to 360, -5 becomes -5000 and is clamped to 0,
    // and "abc", read as 0, stays 0.
    QCOMPARE(field.Value(), std::clamp(read * 1000, 0, 360));
    // Unlike SetText, SetValue replaces the text, so "abc" or "1,5" becomes "0".
    QCOMPARE(field.Text(), QString::number(field.Value()));
}

// Accepted are the digits 0 to 9, both signs and the decimal separator of the default locale.
// Typing is filtered by character alone: an accepted separator still gives a text that does not
// read as a number.
void TestSpinEdit::typing_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");

    // After the "12" already there this makes twelve digits, far above 360 and above int32, so
    // typing itself is not limited by the range.
    QTest::newRow("digits") << "C"
                            << "0123456789" << true;
    QTest::newRow("plus") << "C"
                          << "+" << true;
    QTest::newRow("minus") << "C"
                           << "-" << true;
    QTest::newRow("point, English separator") << "en_US"
                                              << "." << true;
    QTest::newRow("comma, Russian separator") << "ru_RU"
                                              << "," << true;
    // The same character as in the English row above, with the opposite result: the locale
    // decides.
    QTest::newRow("point under Russian locale") << "ru_RU"
                                                << "." << false;
    QTest::newRow("comma under English locale") << "en_US"
                                                << "," << false;
    QTest::newRow("latin letter") << "C"
                                  << "a" << false;
    QTest::newRow("cyrillic letter") << "C" << QString::fromUtf8("д") << false;
    QTest::newRow("blank") << "C"
                           << " " << false;
    // A digit to Unicode, but refused: the field takes ASCII digits.
    QTest::newRow("arabic-indic digit") << "C" << QString::fromUtf8("٣") << false;
    QTest::newRow("degree sign") << "C" << QString::fromUtf8("°") << false;
}

void TestSpinEdit::typing()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);

    // Must come before the form is made, since a Qt widget takes up the default locale when it is
    // constructed.
    QLocale::setDefault(QLocale(locale));
    TTwoFields form;
    QVERIFY(form.Show());
    form.first->setFocus();
    form.first->SetText(QStringLiteral("12"));
    QSignalSpy refused(form.first, &TSpinEdit::refused);

    Type(form.first, typed);

    QCOMPARE(form.first->Text(), accepted ? QStringLiteral("12") + typed : QStringLiteral("12"));
    // One signal for each refused character. The refused rows type a single character each, so the
    // count expected there is 1.
    QCOMPARE(refused.count(), accepted ? 0 : typed.size());
}

// Qt gives the main Return key and the keypad's Enter different key codes, so both need a row.
void TestSpinEdit::enterIsRefused_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TestSpinEdit::enterIsRefused()
{
    QFETCH(int, key);

    TTwoFields form;
    QVERIFY(form.Show());
    form.first->setFocus();
    // Chosen outside the range: if Enter did correct the text, 400 would turn into 360 and the
    // last check would fail.
    form.first->SetText(QStringLiteral("400"));
    QSignalSpy refused(form.first, &TSpinEdit::refused);

    QTest::keyClick(form.first, Qt::Key(key));

    QCOMPARE(refused.count(), 1);
    // Enter neither interprets nor corrects the text.
    QCOMPARE(form.first->Text(), QStringLiteral("400"));
}

// Editing keys must get past the character filter without counting as refused. The text goes from
// 1234 to 123, 23, 293 and then 7.
void TestSpinEdit::controlKeysEdit()
{
    TTwoFields form;
    QVERIFY(form.Show());
    form.first->setFocus();
    form.first->SetText(QStringLiteral("1234"));
    QSignalSpy refused(form.first, &TSpinEdit::refused);

    QTest::keyClick(form.first, Qt::Key_Backspace);
    QCOMPARE(form.first->Text(), QStringLiteral("123"));
    QTest::keyClick(form.first, Qt::Key_Home);
    QTest::keyClick(form.first, Qt::Key_Delete);
    QCOMPARE(form.first->Text(), QStringLiteral("23"));
    QTest::keyClick(form.first, Qt::Key_End);
    QTest::keyClick(form.first, Qt::Key_Left);
    // End and Left put the cursor between the 2 and the 3, so the 9 goes in there.
    Type(form.first, QStringLiteral("9"));
    QCOMPARE(form.first->Text(), QStringLiteral("293"));
    // Selects the whole text, so the 7 typed next replaces it instead of being added.
    QTest::keyClick(form.first, Qt::Key_A, Qt::ControlModifier);
    Type(form.first, QStringLiteral("7"));
    QCOMPARE(form.first->Text(), QStringLiteral("7"));
    QCOMPARE(refused.count(), 0);
}

// Leaving the field rewrites the text just when it reads as an int32 outside the range. Anything
// else stays as typed, including text that is no number.
void TestSpinEdit::focusOutRewrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");

    QTest::newRow("above the range") << "400"
                                     << "360";
    QTest::newRow("signed above the range") << "+361"
                                            << "360";
    QTest::newRow("below the range") << "-5"
                                     << "0";
    // The lowest int32 still reads as a number and is clamped; 2147483648 in the last row is one
    // above the highest, does not read as one and therefore stays.
    QTest::newRow("int32 min") << "-2147483648"
                               << "0";
    QTest::newRow("upper bound stays") << "360"
                                       << "360";
    // Reads as 7, which is inside the range, so its spelling is kept too; a SetValue(7) would have
    // written "7".
    QTest::newRow("signed number inside stays") << "+07"
                                                << "+07";
    QTest::newRow("letters stay") << "abc"
                                  << "abc";
    QTest::newRow("empty stays") << ""
                                 << "";
    QTest::newRow("lone minus stays") << "-"
                                      << "-";
    QTest::newRow("too large for int32 stays") << "2147483648"
                                               << "2147483648";
}

void TestSpinEdit::focusOutRewrite()
{
    QFETCH(QString, text);
    QFETCH(QString, after);

    TTwoFields form;
    QVERIFY(form.Show());
    form.first->setFocus();
    form.first->SetText(text);

    QTest::keyClick(form.first, Qt::Key_Tab);

    // Makes sure the field was really left. Without it the rows whose text stays would pass even
    // if Tab had done nothing.
    QVERIFY(form.second->hasFocus());
    QCOMPARE(form.first->Text(), after);
}

// A step adds or takes 1 from the value read and then clamps the result.
void TestSpinEdit::stepping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("after");

    QTest::newRow("up") << "41" << true << "42";
    QTest::newRow("down") << "41" << false << "40";
    QTest::newRow("up to the upper bound") << "359" << true << "360";
    QTest::newRow("up stops at 360") << "360" << true << "360";
    QTest::newRow("down to zero") << "1" << false << "0";
    QTest::newRow("down stops at 0") << "0" << false << "0";
    QTest::newRow("up from above the range") << "400" << true << "360";
    // 400 - 1 = 399 is still above the range, so the result is 360 and not 359. In the same way -5
    // + 1 = -4 becomes 0 in the next row.
    QTest::newRow("down from above the range") << "400" << false << "360";
    QTest::newRow("up from below the range") << "-5" << true << "0";
    // Letters read as the minimum 0, so one step up gives 1.
    QTest::newRow("up from letters") << "abc" << true << "1";
    QTest::newRow("down from empty") << "" << false << "0";
    // The sum would not fit an int32. It must come out as the upper bound and not wrap to a
    // negative number, which would be clamped to 0.
    QTest::newRow("up from int32 max") << "2147483647" << true << "360";
}

// Each row runs twice, by arrow key and by a click on the drawn arrow, because both ways must give
// the same result.
void TestSpinEdit::stepping()
{
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, after);

    TTwoFields form;
    QVERIFY(form.Show());
    form.first->setFocus();

    form.first->SetText(text);
    QTest::keyClick(form.first, up ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(form.first->Text(), after);

    // The key has already stepped the text, so the starting text is set again for the click.
    form.first->SetText(text);
    QTest::mouseClick(form.first, Qt::LeftButton, {},
                      ArrowCentre(form.first, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown));
    QCOMPARE(form.first->Text(), after);
}

void TestSpinEdit::disabledFieldTakesNoInput()
{
    TTwoFields form;
    QVERIFY(form.Show());
    // The focus starts on the other field, so a disabled field that took the click would show by
    // the focus moving or by entered().
    form.second->setFocus();
    form.first->SetText(QStringLiteral("10"));
    form.first->setEnabled(false);
    QSignalSpy entered(form.first, &TSpinEdit::entered);

    QTest::mouseClick(form.first, Qt::LeftButton, {},
                      ArrowCentre(form.first, QStyle::SC_SpinBoxUp));
    // Sent straight to the disabled field, though the focus is elsewhere, to show that the key is
    // ignored there too.
    QTest::keyClick(form.first, Qt::Key_Up);
    QCOMPARE(form.first->Text(), QStringLiteral("10"));
    QCOMPARE(entered.count(), 0);
    QVERIFY(form.second->hasFocus());

    // Being disabled stops the user's input, not the program's: a write from code still goes
    // through and is clamped from 500 to 360.
    form.first->SetValue(500);
    QCOMPARE(form.first->Value(), 360);
}

void TestSpinEdit::accessibleValue_data()
{
    // What a screen reader hears: the number the field reads, whatever text it shows.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("heard");
    QTest::newRow("number") << "42" << 42;
    QTest::newRow("the upper bound") << "360" << 360;
    // The value heard may lie above the maximum reported beside it: 400 against 360.
    QTest::newRow("typed beyond the range") << "400" << 400;
    QTest::newRow("letters read the minimum") << "abc" << 0;
}

void TestSpinEdit::accessibleValue()
{
    QFETCH(QString, text);
    QFETCH(int, heard);
    TTwoFields fields;
    fields.first->SetText(text);
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(fields.first);
    QVERIFY(field != nullptr);
    QAccessibleValueInterface *value = field->valueInterface();
    QVERIFY(value != nullptr);
    QCOMPARE(value->currentValue().toInt(), heard);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 360);
}

// A write by assistive technology is clamped as SetValue is: 500 gives 360 and -1 gives 0.
void TestSpinEdit::accessibleWriteKeepsTheRange_data()
{
    QTest::addColumn<int>("written");
    QTest::addColumn<QString>("text");
    QTest::newRow("inside") << 90 << "90";
    QTest::newRow("above, clamped") << 500 << "360";
    QTest::newRow("below, clamped") << -1 << "0";
}

void TestSpinEdit::accessibleWriteKeepsTheRange()
{
    QFETCH(int, written);
    QFETCH(QString, text);
    TTwoFields fields;
    // The pointers are used unchecked here; accessibleValue is the test that verifies that both
    // interfaces exist.
    QAccessible::queryAccessibleInterface(fields.first)->valueInterface()->setCurrentValue(written);
    // Compares the text and not the value, because an unclamped 500 has to be caught in what the
    // field shows.
    QCOMPARE(fields.first->Text(), text);
}

QTEST_MAIN(TestSpinEdit)
#include "tst_spinedit.moc"
