// SPDX-License-Identifier: MIT
// Tests of the panel's passive controls: bevel pixels, clicks kept, group boxes, the radio group.
#include "toolkit/widgets/bevel.h"
#include "toolkit/widgets/fonts.h"
#include "toolkit/widgets/groupbox.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/radiogroup.h"
#include "toolkit/widgets/spinedit.h"

#include "tests/toolkit/surface.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QPainter>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>

#include <functional>

// Builds the toolkit's controls and checks them by what comes out: pixels of a shot, clicks that
// reach the parent, button rectangles, selection and focus. Each slot ending in _data fills a
// table, and Qt Test runs the slot of the same name once per row, where QFETCH reads the columns
// by name. Tests that paint, click or press keys put their controls on a TSurface and need Show()
// to succeed first, while the two on radio button geometry use a group with no parent that is not
// shown. Each test makes its own controls, so the tests share only the application style.
class TestWidgets : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();

    void bevelPixels_data();
    void bevelPixels();
    void controlsTakeTheirClicks();
    void groupCaptionInWindowText();
    void radioGroupGeometry_data();
    void radioGroupGeometry();
    void radioGroupFollowsFont();
    void radioGroupSelection();
    void radioGroupKeyboard();
    void radioGroupAccessibleToggle_data();
    void radioGroupAccessibleToggle();
};

void TestWidgets::initTestCase()
{
    // Qt Test runs this slot before the others, so every control is drawn and hit-tested by the
    // same style whatever the desktop uses. The application takes ownership of the style object.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
}

void TestWidgets::bevelPixels_data()
{
    using TColour = std::function<QRgb(int x, int y, int w, int h)>;
    QTest::addColumn<int>("shape");
    QTest::addColumn<QSize>("size");
    // QFETCH checks the type of a column, so this alias and the one in bevelPixels() must name the
    // same function type.
    QTest::addColumn<TColour>("expected");

    QTest::newRow("top line") << int(bsTopLine) << QSize(40, 2)
                              << TColour([](int, int y, int, int) {
                                     return y == 0 ? shadow : highlight;
                                 });
    // Wider than the line itself: columns 0 and 1 are drawn, and column 2 must keep the window's
    // magenta.
    QTest::newRow("left line, 3 wide")
        << int(bsLeftLine) << QSize(3, 40) << TColour([](int x, int, int, int) {
               return x == 0 ? shadow : x == 1 ? highlight : magenta;
           });
    QTest::newRow("right line") << int(bsRightLine) << QSize(2, 40)
                                << TColour([](int x, int, int w, int) {
                                       return x == w - 2 ? shadow : highlight;
                                   });
    // The line is measured from the right edge: with w = 4, shadow is column 2, highlight is
    // column 3, and columns 0 and 1 stay magenta.
    QTest::newRow("right line, 4 wide")
        << int(bsRightLine) << QSize(4, 40) << TColour([](int x, int, int w, int) {
               return x == w - 2 ? shadow : x == w - 1 ? highlight : magenta;
           });
    // The order of the tests settles the corners. At 30 by 12, pixel (29, 0) fails x < w - 1 and
    // is highlight, while (0, 11) is caught by x == 0 and is shadow.
    QTest::newRow("box") << int(bsBox) << QSize(30, 12) << TColour([](int x, int y, int w, int h) {
        if (x == 0 || (y == 0 && x < w - 1))
            return shadow;
        if (x == w - 1 || y == h - 1)
            return highlight;
        return magenta;
    });
}

void TestWidgets::bevelPixels()
{
    using TColour = std::function<QRgb(int x, int y, int w, int h)>;
    QFETCH(int, shape);
    QFETCH(QSize, size);
    QFETCH(TColour, expected);

    TSurface surface;
    auto *bevel = new TBevel(TBevelShape(shape), &surface);
    bevel->setGeometry(QRect(QPoint(10, 10), size));
    QVERIFY(surface.Show());

    // The shot covers just the bevel's rectangle, so x and y count from the bevel's own corner, as
    // the expected functions do.
    const QImage shot = surface.Shot(bevel->geometry());
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // QFAIL leaves the test at once, so the message names the first wrong pixel, going row
            // by row from the top.
            if (shot.pixel(x, y) != expected(x, y, size.width(), size.height()))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    }
}

void TestWidgets::controlsTakeTheirClicks()
{
    TSurface surface;
    auto *bevel = new TBevel(bsTopLine, &surface);
    bevel->setGeometry(10, 10, 100, 2);
    auto *label = new TLabel(&surface);
    label->move(10, 40);
    label->SetCaption(QStringLiteral("МК="));
    QVERIFY(surface.Show());

    // QTest hands a click to the widget named; one that it ignores goes on to the parent.
    QTest::mouseClick(bevel, Qt::LeftButton, {}, QPoint(50, 1));
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    QCOMPARE(surface.releases, 0);
    // The counterpart of the zero above: a click on bare surface must count, or the zero would
    // also pass with a counter that never moves.
    QTest::mouseClick(&surface, Qt::LeftButton, {}, QPoint(200, 150));
    QCOMPARE(surface.releases, 1);
}

void TestWidgets::groupCaptionInWindowText()
{
    TSurface surface;
    auto *box = new TGroupBox(QStringLiteral("Что мы видим"), &surface);
    box->setFont(PanelFont());
    QPalette palette = box->palette();
    // Two clearly different colours for the two text roles show which of them the caption is drawn
    // in.
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    box->setPalette(palette);
    box->setGeometry(10, 10, 186, 98);
    QVERIFY(surface.Show());

    const QImage shot = surface.Shot(box->geometry());
    int red = 0, blue = 0;
    // Only the rows of the caption's height are scanned.
    for (int y = 0; y < QFontMetrics(PanelFont()).height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            red += pixel == qRgb(255, 0, 0);
            // The margin keeps greys out, where blue equals red, yet catches blended edges: half
            // blue over white is 127, 127, 255, and 255 exceeds 167.
            blue += qBlue(pixel) > qRed(pixel) + 40;
        }
    }
    QVERIFY(red > 0);
    QCOMPARE(blue, 0);
    // Its own background: the window's magenta does not show inside the frame.
    QCOMPARE(shot.pixel(shot.width() / 2, shot.height() / 2), grey);
}

// With n items, each button is R / n high in whole pixels, and the first top is T + 1 plus half
// the remainder, rounded down. For 91 high and three items, R = 71 gives 23 with remainder 2, so
// the tops start at 15 + 1 + 1 = 17 and go on by 23.
void TestWidgets::radioGroupGeometry_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("items");
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<int>("buttonHeight");

    // The panel font's full height T is 15 px: R = height - 20.
    QTest::newRow("panel, 91 high, R mod 3 = 2") << 91 << 3 << QList<int>{17, 40, 63} << 23;
    // R = 70 leaves remainder 1, whose half rounds down to 0, so the first top stays at 16.
    QTest::newRow("90 high, R mod 3 = 1") << 90 << 3 << QList<int>{16, 39, 62} << 23;
    QTest::newRow("92 high, R mod 3 = 0") << 92 << 3 << QList<int>{16, 40, 64} << 24;
    QTest::newRow("two items") << 91 << 2 << QList<int>{16, 51} << 35;
    // 71 / 4 is 17 with remainder 3, and half of that rounds down to 1: the first top is 17.
    QTest::newRow("four items, R mod 4 = 3") << 91 << 4 << QList<int>{17, 34, 51, 68} << 17;
}

void TestWidgets::radioGroupGeometry()
{
    QFETCH(int, height);
    QFETCH(int, items);
    QFETCH(QList<int>, tops);
    QFETCH(int, buttonHeight);

    TRadioGroup group;
    group.setFont(PanelFont());
    // The expected tops hold only for a 15 px font, so another font height stops the test here,
    // before the rectangles are compared.
    QCOMPARE(QFontMetrics(group.font()).height(), 15);
    group.resize(186, height);
    const QStringList texts{QStringLiteral("Курсовой угол РС"), QStringLiteral("Курсозадатчик"),
                            QStringLiteral("Магнитный курс"), QStringLiteral("Четвёртый")};
    group.SetItems(texts.mid(0, items));

    for (int i = 0; i < items; ++i) {
        QRadioButton *button = group.Button(i);
        QVERIFY(button);
        // Of the group's 186 px, 8 stay free on the left and 2 on the right.
        QCOMPARE(button->geometry(), QRect(8, tops[i], 176, buttonHeight));
        QCOMPARE(button->text(), texts[i]);
        QCOMPARE(button->font(), group.font());
    }
    // An index one past the last item must give null.
    QVERIFY(!group.Button(items));
}

void TestWidgets::radioGroupFollowsFont()
{
    TRadioGroup group;
    group.setFont(PanelFont());
    group.resize(186, 91);
    group.SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QFont bigger = PanelFont();
    bigger.setPixelSize(26);
    // The font changes after the items exist, so buttons already placed have to be laid out again.
    group.setFont(bigger);

    const int t = QFontMetrics(bigger).height();
    const int rest = 91 - t - 5;
    QVERIFY(t != 15);
    // The same rule as in the geometry table, with the height taken from the metrics. The
    // remainder is taken before the halving: if t were 30, rest would be 56, the remainder 2, the
    // first top 32 and the height 18.
    QCOMPARE(group.Button(0)->geometry().top(), t + 1 + rest % 3 / 2);
    QCOMPARE(group.Button(2)->geometry().height(), rest / 3);
}

void TestWidgets::radioGroupSelection()
{
    TSurface surface;
    auto *group = new TRadioGroup(&surface);
    group->setGeometry(10, 10, 186, 91);
    group->SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QCOMPARE(group->ItemIndex(), -1);
    // Set before the window is shown, and checked after it: showing must not lose the selection.
    group->SetItemIndex(0);
    QVERIFY(surface.Show());
    QCOMPARE(group->ItemIndex(), 0);

    // A radio button takes clicks only within the style's click rectangle, so the point lies near
    // the left edge, not in the middle of a wide button with a one-letter text.
    QTest::mouseClick(group->Button(2), Qt::LeftButton, {},
                      QPoint(6, group->Button(2)->height() / 2));
    QCOMPARE(group->ItemIndex(), 2);
    QVERIFY(!group->Button(0)->isChecked());
    group->SetItemIndex(1);
    QCOMPARE(group->ItemIndex(), 1);
    group->SetItemIndex(-1);
    QCOMPARE(group->ItemIndex(), -1);
}

void TestWidgets::radioGroupKeyboard()
{
    TSurface surface;
    auto *before = new TSpinEdit(&surface);
    before->setGeometry(10, 10, 49, 22);
    auto *group = new TRadioGroup(&surface);
    group->setGeometry(10, 40, 186, 91);
    group->SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    group->SetItemIndex(0);
    // Created after the group, since Qt's default Tab order follows the order of creation.
    auto *after = new TSpinEdit(&surface);
    after->setGeometry(10, 140, 49, 22);
    QVERIFY(surface.Show());
    before->setFocus();

    // Only the selected button is a Tab stop.
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(group->Button(0)->hasFocus());
    QTest::keyClick(group->Button(0), Qt::Key_Tab);
    QVERIFY(after->hasFocus());

    // Here the selection is moved by code, not by the user, and the Tab stop must move with it.
    group->SetItemIndex(2);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(group->Button(2)->hasFocus());

    // Arrow keys move the selection with the focus.
    QTest::keyClick(group->Button(2), Qt::Key_Up);
    QCOMPARE(group->ItemIndex(), 1);
    QVERIFY(group->Button(1)->hasFocus());
    QTest::keyClick(group->Button(1), Qt::Key_Up);
    QCOMPARE(group->ItemIndex(), 0);
}

void TestWidgets::radioGroupAccessibleToggle_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("item");

    QTest::newRow("none selected, first") << -1 << 0;
    QTest::newRow("first selected, last") << 0 << 2;
    QTest::newRow("last selected, middle") << 2 << 1;
    // Toggling the selected item must leave it selected, although a plain toggle would clear it.
    QTest::newRow("the selected one") << 1 << 1;
}

void TestWidgets::radioGroupAccessibleToggle()
{
    QFETCH(int, before);
    QFETCH(int, item);

    TSurface surface;
    auto *group = new TRadioGroup(&surface);
    group->setGeometry(10, 10, 186, 91);
    group->SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    group->SetItemIndex(before);
    QVERIFY(surface.Show());

    // Reaches the button as assistive technology does, with no mouse or key event sent by the
    // test.
    QAccessibleActionInterface *actions =
        QAccessible::queryAccessibleInterface(group->Button(item))->actionInterface();
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());

    // That item is selected, and it alone, also as the group's Tab stop.
    QCOMPARE(group->ItemIndex(), item);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(group->Button(i)->isChecked(), i == item);
        // StrongFocus includes Tab and ClickFocus does not. Going from item 0 to item 2, button 0
        // must drop to ClickFocus and button 2 rise to StrongFocus.
        QCOMPARE(group->Button(i)->focusPolicy(), i == item ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// The moc output is included below because the Q_OBJECT class is declared in a source file, not a
// header.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
