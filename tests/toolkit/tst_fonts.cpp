// SPDX-License-Identifier: MIT
// Tests of the panel and field fonts: the installed families are the ones used, and the field
// font holds every character a field accepts.
#include "toolkit/fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QRawFont>
#include <QStyleFactory>
#include <QTest>

class TestFonts : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void familiesAreInstalled_data();
    void familiesAreInstalled();
    void fieldCharactersHaveGlyphs();
};

void TestFonts::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
}

void TestFonts::familiesAreInstalled_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");

    QTest::newRow("panel") << PanelFont() << QStringLiteral("Play") << 13 << true;
    QTest::newRow("field") << FieldFont() << QStringLiteral("Liberation Sans") << 11 << false;
}

void TestFonts::familiesAreInstalled()
{
    QFETCH(QFont, font);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);

    // QFontInfo tells what fontconfig matched, not what was asked for.
    const QFontInfo info(font);
    QCOMPARE(info.family(), family);
    QCOMPARE(info.pixelSize(), pixelSize);
    QCOMPARE(info.bold(), bold);
    QCOMPARE(QRawFont::fromFont(font).familyName(), family);
}

void TestFonts::fieldCharactersHaveGlyphs()
{
    const QRawFont raw = QRawFont::fromFont(FieldFont());
    QVERIFY(raw.isValid());
    for (const QChar c : QStringLiteral("+-0123456789,.")) {
        if (!raw.supportsCharacter(c))
            QFAIL(qPrintable(QStringLiteral("no glyph for '%1'").arg(c)));
    }
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
