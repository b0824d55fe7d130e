// Tests of the panel fonts: the installed families are used, hold every glyph, and fit the layout.
#include "toolkit/fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QStyleFactory>
#include <QTest>

namespace {

/// Every text that the panel shows in its panel font.
const QStringList panelTexts{
    QStringLiteral("Магнитный курс - МК"),
    QStringLiteral("Курсовой угол РС - КУР"),
    QStringLiteral("Курсозадатчик - ЗМПУ "),
    QStringLiteral("Установка кликом мыши"),
    QStringLiteral("Что мы видим"),
    QStringLiteral("Установить"),
    QStringLiteral("Обнулить"),
    QStringLiteral("Выход"),
    QStringLiteral("About"),
    QStringLiteral("МК="),
    QStringLiteral("КУР="),
    QStringLiteral("ЗМПУ="),
    QStringLiteral("Разворот самолета"),
    QStringLiteral("Поворот стрелки"),
    QStringLiteral("Имитация полета"),
    QStringLiteral("Курсовой угол РС"),
    QStringLiteral("Курсозадатчик"),
    QStringLiteral("Магнитный курс"),
    QStringLiteral("МПР=360°"),
    QStringLiteral("МПС=360°"),
    QStringLiteral("-0123456789"),
};

/// Labels are laid out as wide as their text was in the original font; the stand-in may differ
/// from that by this many pixels either way (the widest difference measured is 3 px).
constexpr int widthTolerance = 4;

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void familiesAreInstalled_data();
    void familiesAreInstalled();
    void everyPanelCharacterHasAGlyph();
    void fieldCharactersHaveGlyphs();
    void labelWidths_data();
    void labelWidths();
    void textsFitTheirControls_data();
    void textsFitTheirControls();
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

void TestFonts::everyPanelCharacterHasAGlyph()
{
    const QRawFont raw = QRawFont::fromFont(PanelFont());
    QVERIFY(raw.isValid());
    for (const QString &text : panelTexts) {
        for (const QChar c : text) {
            if (!raw.supportsCharacter(c))
                QFAIL(qPrintable(QStringLiteral("no glyph for '%1' of \"%2\"").arg(c).arg(text)));
        }
    }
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

void TestFonts::labelWidths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("storedWidth");

    QTest::newRow("МК=") << QStringLiteral("МК=") << 27;
    QTest::newRow("КУР=") << QStringLiteral("КУР=") << 31;
    QTest::newRow("ЗМПУ=") << QStringLiteral("ЗМПУ=") << 47;
    QTest::newRow("Разворот самолета") << QStringLiteral("Разворот самолета") << 122;
    QTest::newRow("Поворот стрелки") << QStringLiteral("Поворот стрелки") << 111;
    QTest::newRow("МПР=") << QStringLiteral("МПР=") << 38;
    QTest::newRow("МПС=") << QStringLiteral("МПС=") << 39;
    QTest::newRow("Имитация полета") << QStringLiteral("Имитация полета") << 114;
}

void TestFonts::labelWidths()
{
    QFETCH(QString, text);
    QFETCH(int, storedWidth);

    const int width = QFontMetrics(PanelFont()).horizontalAdvance(text);
    QVERIFY2(std::abs(width - storedWidth) <= widthTolerance,
             qPrintable(QStringLiteral("%1 px").arg(width)));
}

void TestFonts::textsFitTheirControls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room");

    // Buttons keep a 1 px edge on each side; a group caption stands between the frame's ends
    // with some 8 px at each; a radio item has its 176 px less the indicator's 20 px.
    QTest::newRow("Установить, narrowest button") << QStringLiteral("Установить") << 83 - 2;
    QTest::newRow("Обнулить") << QStringLiteral("Обнулить") << 75 - 2;
    QTest::newRow("Выход") << QStringLiteral("Выход") << 53 - 2;
    QTest::newRow("About") << QStringLiteral("About") << 52 - 2;
    QTest::newRow("Магнитный курс - МК") << QStringLiteral("Магнитный курс - МК") << 186 - 16;
    QTest::newRow("Курсовой угол РС - КУР") << QStringLiteral("Курсовой угол РС - КУР") << 186 - 16;
    QTest::newRow("Курсозадатчик - ЗМПУ ") << QStringLiteral("Курсозадатчик - ЗМПУ ") << 186 - 16;
    QTest::newRow("Установка кликом мыши") << QStringLiteral("Установка кликом мыши") << 186 - 16;
    QTest::newRow("Что мы видим") << QStringLiteral("Что мы видим") << 186 - 16;
    QTest::newRow("Курсовой угол РС") << QStringLiteral("Курсовой угол РС") << 176 - 20;
    QTest::newRow("МПР=360°, before МПС at 97") << QStringLiteral("МПР=360°") << 97 - 5;
    QTest::newRow("МПС=360°, before the group's edge")
        << QStringLiteral("МПС=360°") << 186 - 97 - 2;
}

void TestFonts::textsFitTheirControls()
{
    QFETCH(QString, text);
    QFETCH(int, room);

    const int width = QFontMetrics(PanelFont()).horizontalAdvance(text);
    QVERIFY2(width <= room, qPrintable(QStringLiteral("%1 px for %2").arg(width).arg(room)));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
