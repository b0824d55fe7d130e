// SPDX-License-Identifier: MIT
// Tests of TSpinEdit's OnEnter with real focus and mouse events: when entered() fires, and an
// arrow press that enters the field before it steps.
#include "tests/toolkit/twofields.h"
#include "toolkit/widgets/spinedit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

class TestSpinEnter : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void arrowPressEntersBeforeStepping();
    void releaseTakenByEnteredHandlerEndsThePress();
    void enteredFiresOnFocusFromAnotherControl();
    void enteredNotOnReactivation();
    void enteredOnFirstActivation();
    void enteredNotAfterContextMenu();
};

void TestSpinEnter::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
}

void TestSpinEnter::arrowPressEntersBeforeStepping()
{
    TTwoFields form;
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

void TestSpinEnter::releaseTakenByEnteredHandlerEndsThePress()
{
    TTwoFields form;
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

    // A press left hanging would start the arrow's auto-repeat after its threshold: that no step
    // comes in that time is what is checked, so this wait is a fixed one.
    const int threshold =
        form.second->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold);
    const int rate = form.second->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate);
    QTest::qWait(threshold + 3 * rate);
    QCOMPARE(form.second->Text(), QStringLiteral("31"));
}

void TestSpinEnter::enteredFiresOnFocusFromAnotherControl()
{
    TTwoFields form;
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

void TestSpinEnter::enteredNotOnReactivation()
{
    TTwoFields form;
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

void TestSpinEnter::enteredOnFirstActivation()
{
    TTwoFields form;
    QSignalSpy entered(form.first, &TSpinEdit::entered);
    QVERIFY(form.Show());
    QVERIFY(form.first->hasFocus());
    QCOMPARE(entered.count(), 1);
}

void TestSpinEnter::enteredNotAfterContextMenu()
{
    TTwoFields form;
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

QTEST_MAIN(TestSpinEnter)
#include "tst_spinenter.moc"
