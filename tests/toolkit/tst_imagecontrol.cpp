// SPDX-License-Identifier: MIT
// Tests of TImageControl's accessibility: the picture's click as its own action and its window's.
#include "toolkit/widgets/imagecontrol.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

namespace {

/// A small JPEG of one colour.
QByteArray Jpeg()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(qRgb(30, 60, 90));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return buffer.data();
}

} // namespace

class TestImageControl : public QObject
{
    Q_OBJECT

  private slots:
    void accessibleClick_data();
    void accessibleClick();
};

void TestImageControl::accessibleClick_data()
{
    QTest::addColumn<bool>("onWindow");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("role"); // -1: Qt's own
    QTest::addColumn<QStringList>("actions");

    const QStringList press{QAccessibleActionInterface::pressAction()};
    const int graphic = QAccessible::Graphic, window = QAccessible::Window;
    QTest::newRow("picture") << false << false << true << graphic << press;
    QTest::newRow("disabled picture") << false << false << false << graphic << QStringList();
    QTest::newRow("window offering the click") << true << true << true << window << press;
    QTest::newRow("window offering a disabled picture's click")
        << true << true << false << window << QStringList();
    QTest::newRow("window not offering it") << true << false << true << -1 << QStringList();
}

void TestImageControl::accessibleClick()
{
    QFETCH(bool, onWindow);
    QFETCH(bool, offered);
    QFETCH(bool, enabled);
    QFETCH(int, role);
    QFETCH(QStringList, actions);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Заставка"));
    TJpegImage jpeg(Jpeg());
    auto *picture = new TImageControl(&jpeg, &window);
    picture->setAccessibleName(QStringLiteral("About"));
    picture->setEnabled(enabled);
    if (offered)
        OfferClickOnWindow(picture);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(picture, &TImageControl::clicked);

    QAccessibleInterface *target =
        QAccessible::queryAccessibleInterface(onWindow ? &window : static_cast<QWidget *>(picture));
    if (role >= 0)
        QCOMPARE(int(target->role()), role);
    QCOMPARE(target->text(QAccessible::Name),
             onWindow ? QStringLiteral("Заставка") : QStringLiteral("About"));
    QCOMPARE(target->actionInterface()->actionNames(), actions);

    target->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The click comes from the event loop, once, and only where the action is offered.
    QCOMPARE(clicked.count(), 0);
    QTRY_COMPARE(clicked.count(), actions.isEmpty() ? 0 : 1);
    // No other follows: that nothing comes is what is checked, so this wait is a fixed one.
    QTest::qWait(100);
    QCOMPARE(clicked.count(), actions.isEmpty() ? 0 : 1);
}

QTEST_MAIN(TestImageControl)
#include "tst_imagecontrol.moc"
