// SPDX-License-Identifier: MIT
// Tests of the panel and field fonts: the installed families are the ones used, and the field
// font holds every character a field accepts; on Windows, the design's fonts where installed and
// the stand-ins built into the program elsewhere.
#include "toolkit/widgets/fonts.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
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
#ifdef Q_OS_WIN
    void chooseFamily_data();
    void chooseFamily();
    void standInsBuiltIn_data();
    void standInsBuiltIn();
#endif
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

#ifdef Q_OS_WIN
    // The design's family where the system has it; the stand-ins come with the program.
    const QStringList installed = QFontDatabase::families();
    const auto expected = [&](const QString &design, const QString &standIn) {
        const QString family = installed.contains(design, Qt::CaseInsensitive) ? design : standIn;
        qInfo("%s: %s", qPrintable(design), qPrintable(family));
        return family;
    };
    const QString panel = expected(QStringLiteral("Comic Sans MS"), QStringLiteral("Play"));
    const QString field =
        expected(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
#else
    const QString panel = QStringLiteral("Play");
    const QString field = QStringLiteral("Liberation Sans");
#endif
    QTest::newRow("panel") << PanelFont() << panel << 13 << true;
    QTest::newRow("field") << FieldFont() << field << 11 << false;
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

#ifdef Q_OS_WIN
void TestFonts::chooseFamily_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("family");
    QTest::newRow("design installed")
        << QStringList{"Arial", "Comic Sans MS", "Play"} << "Comic Sans MS";
    QTest::newRow("other case") << QStringList{"comic sans ms"} << "Comic Sans MS";
    QTest::newRow("missing") << QStringList{"Arial", "Comic Sans"} << "Play";
    QTest::newRow("none") << QStringList{} << "Play";
}

void TestFonts::chooseFamily()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, family);
    QCOMPARE(ChooseFamily(installed, QStringLiteral("Comic Sans MS"), QStringLiteral("Play")),
             family);
}

void TestFonts::standInsBuiltIn_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("family");
    QTest::newRow("panel") << ":/fonts/Play-Bold.ttf"
                           << "Play";
    QTest::newRow("field") << ":/fonts/LiberationSans-Regular.ttf"
                           << "Liberation Sans";
}

void TestFonts::standInsBuiltIn()
{
    // Each stand-in is in the program and is the family it stands for.
    QFETCH(QString, file);
    QFETCH(QString, family);
    QFile font(file);
    QVERIFY(font.open(QIODevice::ReadOnly));
    const int id = QFontDatabase::addApplicationFontFromData(font.readAll());
    QVERIFY(id >= 0);
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{family});
}
#endif

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
