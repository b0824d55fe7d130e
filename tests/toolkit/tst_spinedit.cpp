// Tests of TSpinEdit with real key, mouse and focus events: typing, stepping, rewriting, OnEnter.
#include "toolkit/spinedit.h"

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

namespace {

/// A window with two fields of the panel's range, the first one first in the Tab order.
struct TwoFields
{
    QWidget window;
    TSpinEdit *first;
    TSpinEdit *second;

    TwoFields()
    {
        auto *layout = new QVBoxLayout(&window);
        first = new TSpinEdit(&window);
        second = new TSpinEdit(&window);
        for (TSpinEdit *field : {first, second}) {
            field->SetRange(0, 360);
            field->SetValue(0);
            layout->addWidget(field);
        }
        window.setWindowTitle(QStringLiteral("fields"));
    }

    bool Show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

QPoint ArrowCentre(TSpinEdit *field, QStyle::SubControl arrow)
{
    QStyleOptionSpinBox option;
    option.initFrom(field);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame |
                         QStyle::SC_SpinBoxEditField;
    option.buttonSymbols = field->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = field->hasFrame();
    return field->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, field).center();
}

/// Types text as key presses with the characters as their text, Cyrillic and others included.
void Type(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

} // namespace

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
    void arrowPressEntersBeforeStepping();
    void releaseTakenByEnteredHandlerEndsThePress();
    void enteredFiresOnFocusFromAnotherControl();
    void enteredNotOnReactivation();
    void enteredOnFirstActivation();
    void enteredNotAfterContextMenu();
    void disabledFieldTakesNoInput();
    void accessibleValue_data();
    void accessibleValue();
    void accessibleWriteKeepsTheRange_data();
    void accessibleWriteKeepsTheRange();
};

void TestSpinEdit::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
}

void TestSpinEdit::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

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
    field.SetText(text);
    QCOMPARE(field.Value(), read);
    QCOMPARE(field.Text(), text);

    // A write of the value read brings it into the range and spells it in decimal.
    field.SetValue(int64_t{field.Value()} * 1000);
    QCOMPARE(field.Value(), std::clamp(read * 1000, 0, 360));
    QCOMPARE(field.Text(), QString::number(field.Value()));
}

void TestSpinEdit::typing_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");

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
    QTest::newRow("point under Russian locale") << "ru_RU"
                                                << "." << false;
    QTest::newRow("comma under English locale") << "en_US"
                                                << "," << false;
    QTest::newRow("latin letter") << "C"
                                  << "a" << false;
    QTest::newRow("cyrillic letter") << "C" << QString::fromUtf8("д") << false;
    QTest::newRow("blank") << "C"
                           << " " << false;
    QTest::newRow("arabic-indic digit") << "C" << QString::fromUtf8("٣") << false;
    QTest::newRow("degree sign") << "C" << QString::fromUtf8("°") << false;
}

void TestSpinEdit::typing()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);

    QLocale::setDefault(QLocale(locale));
    TwoFields form;
    QVERIFY(form.Show());
    form.first->setFocus();
    form.first->SetText(QStringLiteral("12"));
    QSignalSpy refused(form.first, &TSpinEdit::refused);

    Type(form.first, typed);

    QCOMPARE(form.first->Text(), accepted ? QStringLiteral("12") + typed : QStringLiteral("12"));
    QCOMPARE(refused.count(), accepted ? 0 : typed.size());
}

void TestSpinEdit::enterIsRefused_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TestSpinEdit::enterIsRefused()
{
    QFETCH(int, key);

    TwoFields form;
    QVERIFY(form.Show());
    form.first->setFocus();
    form.first->SetText(QStringLiteral("400"));
    QSignalSpy refused(form.first, &TSpinEdit::refused);

    QTest::keyClick(form.first, Qt::Key(key));

    QCOMPARE(refused.count(), 1);
    // Enter neither interprets nor corrects the text.
    QCOMPARE(form.first->Text(), QStringLiteral("400"));
}

void TestSpinEdit::controlKeysEdit()
{
    TwoFields form;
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
    Type(form.first, QStringLiteral("9"));
    QCOMPARE(form.first->Text(), QStringLiteral("293"));
    QTest::keyClick(form.first, Qt::Key_A, Qt::ControlModifier);
    Type(form.first, QStringLiteral("7"));
    QCOMPARE(form.first->Text(), QStringLiteral("7"));
    QCOMPARE(refused.count(), 0);
}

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
    QTest::newRow("int32 min") << "-2147483648"
                               << "0";
    QTest::newRow("upper bound stays") << "360"
                                       << "360";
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

    TwoFields form;
    QVERIFY(form.Show());
    form.first->setFocus();
    form.first->SetText(text);

    QTest::keyClick(form.first, Qt::Key_Tab);

    QVERIFY(form.second->hasFocus());
    QCOMPARE(form.first->Text(), after);
}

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
    QTest::newRow("down from above the range") << "400" << false << "360";
    QTest::newRow("up from below the range") << "-5" << true << "0";
    QTest::newRow("up from letters") << "abc" << true << "1";
    QTest::newRow("down from empty") << "" << false << "0";
    QTest::newRow("up from int32 max") << "2147483647" << true << "360";
}

void TestSpinEdit::stepping()
{
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, after);

    TwoFields form;
    QVERIFY(form.Show());
    form.first->setFocus();

    form.first->SetText(text);
    QTest::keyClick(form.first, up ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(form.first->Text(), after);

    form.first->SetText(text);
    QTest::mouseClick(form.first, Qt::LeftButton, {},
                      ArrowCentre(form.first, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown));
    QCOMPARE(form.first->Text(), after);
}

void TestSpinEdit::arrowPressEntersBeforeStepping()
{
    TwoFields form;
    QVERIFY(form.Show());
    form.first->setFocus();
    form.second->SetText(QStringLiteral("30"));
    QStringList textsAtEnter;
    connect(form.second, &TSpinEdit::entered, form.second,
            [&] { textsAtEnter << form.second->Text(); });

    QTest::mouseClick(form.second, Qt::LeftButton, {},
                      ArrowCentre(form.second, QStyle::SC_SpinBoxUp));

    QVERIFY(form.second->hasFocus());
    QCOMPARE(textsAtEnter, QStringList{QStringLiteral("30")});
    QCOMPARE(form.second->Text(), QStringLiteral("31"));
}

void TestSpinEdit::releaseTakenByEnteredHandlerEndsThePress()
{
    TwoFields form;
    QVERIFY(form.Show());
    form.first->setFocus();
    form.second->SetText(QStringLiteral("30"));
    const QPoint arrow = ArrowCentre(form.second, QStyle::SC_SpinBoxUp);
    // A handler that runs pending events, as the dial's redraw does, receives the release there,
    // before the press that brought the focus reaches the field.
    connect(form.second, &TSpinEdit::entered, form.second,
            [&] { QTest::mouseRelease(form.second, Qt::LeftButton, {}, arrow); });

    QTest::mousePress(form.second, Qt::LeftButton, {}, arrow);
    QCOMPARE(form.second->Text(), QStringLiteral("31"));

    // A press left hanging would start the arrow's auto-repeat after its threshold.
    const int threshold =
        form.second->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold);
    const int rate = form.second->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate);
    QTest::qWait(threshold + 3 * rate);
    QCOMPARE(form.second->Text(), QStringLiteral("31"));
}

void TestSpinEdit::enteredFiresOnFocusFromAnotherControl()
{
    TwoFields form;
    QVERIFY(form.Show());
    form.first->setFocus();
    QSignalSpy firstEntered(form.first, &TSpinEdit::entered);
    QSignalSpy secondEntered(form.second, &TSpinEdit::entered);

    QTest::keyClick(form.first, Qt::Key_Tab);
    QCOMPARE(secondEntered.count(), 1);
    QTest::keyClick(form.second, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(firstEntered.count(), 1);

    // A click into the text box of the other field enters it; a second click does not.
    QLineEdit *edit = form.second->findChild<QLineEdit *>();
    QVERIFY(edit);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    QCOMPARE(secondEntered.count(), 2);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    QCOMPARE(secondEntered.count(), 2);

    form.first->setFocus();
    QCOMPARE(firstEntered.count(), 2);
    form.first->setFocus();
    QCOMPARE(firstEntered.count(), 2);
}

void TestSpinEdit::enteredNotOnReactivation()
{
    TwoFields form;
    QVERIFY(form.Show());
    form.second->setFocus();
    form.second->SetText(QStringLiteral("400"));
    QSignalSpy entered(form.second, &TSpinEdit::entered);

    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));

    QVERIFY(form.second->hasFocus());
    QCOMPARE(entered.count(), 0);
    // The focus never went to another control, so the text stands as typed.
    QCOMPARE(form.second->Text(), QStringLiteral("400"));

    // Moving to another control after the return is a real entry again.
    QTest::keyClick(form.second, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(form.first, Qt::Key_Tab);
    QCOMPARE(entered.count(), 1);
}

void TestSpinEdit::enteredOnFirstActivation()
{
    TwoFields form;
    QSignalSpy entered(form.first, &TSpinEdit::entered);
    QVERIFY(form.Show());
    QVERIFY(form.first->hasFocus());
    QCOMPARE(entered.count(), 1);
}

void TestSpinEdit::enteredNotAfterContextMenu()
{
    TwoFields form;
    QVERIFY(form.Show());
    form.first->setFocus();
    QSignalSpy entered(form.first, &TSpinEdit::entered);
    bool menuShown = false;
    QTimer::singleShot(0, form.first, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });

    QContextMenuEvent request(QContextMenuEvent::Mouse, form.first->rect().center(),
                              form.first->mapToGlobal(form.first->rect().center()));
    QApplication::sendEvent(form.first, &request);

    QVERIFY(menuShown);
    // The offscreen platform leaves no window active when the popup closes.
    form.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QVERIFY(form.first->hasFocus());
    QCOMPARE(entered.count(), 0);
}

void TestSpinEdit::disabledFieldTakesNoInput()
{
    TwoFields form;
    QVERIFY(form.Show());
    form.second->setFocus();
    form.first->SetText(QStringLiteral("10"));
    form.first->setEnabled(false);
    QSignalSpy entered(form.first, &TSpinEdit::entered);

    QTest::mouseClick(form.first, Qt::LeftButton, {},
                      ArrowCentre(form.first, QStyle::SC_SpinBoxUp));
    QTest::keyClick(form.first, Qt::Key_Up);
    QCOMPARE(form.first->Text(), QStringLiteral("10"));
    QCOMPARE(entered.count(), 0);
    QVERIFY(form.second->hasFocus());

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
    QTest::newRow("typed beyond the range") << "400" << 400;
    QTest::newRow("letters read the minimum") << "abc" << 0;
}

void TestSpinEdit::accessibleValue()
{
    QFETCH(QString, text);
    QFETCH(int, heard);
    TwoFields fields;
    fields.first->SetText(text);
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(fields.first);
    QVERIFY(field != nullptr);
    QAccessibleValueInterface *value = field->valueInterface();
    QVERIFY(value != nullptr);
    QCOMPARE(value->currentValue().toInt(), heard);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 360);
}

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
    TwoFields fields;
    QAccessible::queryAccessibleInterface(fields.first)->valueInterface()->setCurrentValue(written);
    QCOMPARE(fields.first->Text(), text);
}

QTEST_MAIN(TestSpinEdit)
#include "tst_spinedit.moc"
