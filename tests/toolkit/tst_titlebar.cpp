// SPDX-License-Identifier: MIT
// Tests of the own title bar's buttons: where minimise and close take a click, and that nothing
// else does, maximise's usual place included.
#include "toolkit/widgets/titlebar.h"

#include <QTest>

class TestTitleBar : public QObject
{
    Q_OBJECT

  private slots:
    void buttonAt_data();
    void buttonAt();
};

void TestTitleBar::buttonAt_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("button");

    const QSize main(714, 554);
    const int none = int(TTitleButton::None);
    const int minimise = int(TTitleButton::Minimise);
    const int close = int(TTitleButton::Close);
    // Close is the 18-pixel square 8 pixels from the right, minimise 5 pixels to its left.
    QTest::newRow("close, middle") << main << QPoint(696, 15) << close;
    QTest::newRow("close, top left corner") << main << QPoint(688, 6) << close;
    QTest::newRow("close, bottom right corner") << main << QPoint(705, 23) << close;
    QTest::newRow("right of close") << main << QPoint(706, 15) << none;
    QTest::newRow("below close") << main << QPoint(696, 24) << none;
    QTest::newRow("above close") << main << QPoint(696, 5) << none;
    QTest::newRow("between the buttons") << main << QPoint(685, 15) << none;
    QTest::newRow("minimise, middle") << main << QPoint(673, 15) << minimise;
    QTest::newRow("minimise, left edge") << main << QPoint(665, 15) << minimise;
    QTest::newRow("minimise, right edge") << main << QPoint(682, 15) << minimise;
    QTest::newRow("left of minimise") << main << QPoint(664, 15) << none;
    QTest::newRow("where maximise usually stands") << main << QPoint(651, 15) << none;
    QTest::newRow("the title") << main << QPoint(357, 15) << none;
    QTest::newRow("the client area") << main << QPoint(696, 40) << none;
    QTest::newRow("narrower window: close follows the edge")
        << QSize(400, 300) << QPoint(383, 15) << close;
    QTest::newRow("narrower window: the wide window's close")
        << QSize(400, 300) << QPoint(696, 15) << none;
}

void TestTitleBar::buttonAt()
{
    QFETCH(QSize, window);
    QFETCH(QPoint, point);
    QFETCH(int, button);
    QCOMPARE(int(TitleButtonAt(QRect(QPoint(0, 0), window), point)), button);
}

QTEST_APPLESS_MAIN(TestTitleBar)
#include "tst_titlebar.moc"
