// SPDX-License-Identifier: MIT
// Tests of the panel's texts in the panel font, read off the panel as the window builds it:
// every glyph is there, the labels keep their laid-out widths, and every text fits its control;
// and of the scripts' table of the places of the controls they click, against the panel.
#include "tests/app/fixture.h"

#include "toolkit/widgets/fonts.h"
#include "toolkit/widgets/groupbox.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/radiogroup.h"
#include "toolkit/widgets/speedbutton.h"

#include <QFile>
#include <QFontMetrics>
#include <QRadioButton>
#include <QRawFont>
#include <QRegularExpression>

namespace {

/// Labels are laid out as wide as their text was in the original font; the stand-in may differ
/// from that by this many pixels either way (the widest difference measured is 3 px).
constexpr int widthTolerance = 4;

/// The readouts at their widest, and the digits and sign they may show.
const QStringList readoutTexts{QStringLiteral("МПР=360°"), QStringLiteral("МПС=360°"),
                               QStringLiteral("-0123456789")};

int TextWidth(const QString &text)
{
    return QFontMetrics(PanelFont()).horizontalAdvance(text);
}

} // namespace

class TestPanel : public TWindowTest
{
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void everyPanelCharacterHasAGlyph();
    void labelWidths_data();
    void labelWidths();
    void captionsFitTheirControls();
    void readoutsFitTheirRoom();
    void scriptsTableOfControls();

  private:
    /// Every text that the panel shows in its panel font.
    QStringList PanelTexts() const;

    std::unique_ptr<TProgram> program;
};

void TestPanel::init()
{
    program = std::make_unique<TProgram>();
    program->CreateMain();
}

void TestPanel::cleanup()
{
    program.reset();
}

QStringList TestPanel::PanelTexts() const
{
    QStringList texts = readoutTexts;
    for (const TSpeedButton *button : fmMain->findChildren<TSpeedButton *>())
        if (!button->text().isEmpty())
            texts << button->text();
    for (const QGroupBox *box : fmMain->findChildren<QGroupBox *>())
        texts << box->title();
    for (const QRadioButton *item : fmMain->rgSet->findChildren<QRadioButton *>())
        texts << item->text();
    for (const TLabel *label : fmMain->findChildren<TLabel *>())
        texts << label->text();
    return texts;
}

void TestPanel::everyPanelCharacterHasAGlyph()
{
    const QRawFont raw = QRawFont::fromFont(PanelFont());
    QVERIFY(raw.isValid());
    const QStringList texts = PanelTexts();
    // 6 buttons with a caption, 5 group boxes (the radio group one of them), 3 items, 9 labels.
    QCOMPARE(texts.size(), readoutTexts.size() + 23);
    for (const QString &text : texts) {
        for (const QChar c : text) {
            if (!raw.supportsCharacter(c))
                QFAIL(qPrintable(QStringLiteral("no glyph for '%1' of \"%2\"").arg(c).arg(text)));
        }
    }
}

void TestPanel::labelWidths_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("storedWidth");

    QTest::newRow("Label1") << "Label1" << 27;
    QTest::newRow("Label3") << "Label3" << 31;
    QTest::newRow("Label4") << "Label4" << 47;
    QTest::newRow("Label2") << "Label2" << 122;
    QTest::newRow("Label5") << "Label5" << 111;
    QTest::newRow("lbMPR") << "lbMPR" << 38;
    QTest::newRow("lbMPS") << "lbMPS" << 39;
    QTest::newRow("Label7") << "Label7" << 114;
}

void TestPanel::labelWidths()
{
    QFETCH(QString, label);
    QFETCH(int, storedWidth);

    const auto *control = fmMain->findChild<TLabel *>(label);
    QVERIFY(control != nullptr);
    const int width = TextWidth(control->text());
    QVERIFY2(std::abs(width - storedWidth) <= widthTolerance,
             qPrintable(QStringLiteral("%1 px for \"%2\"").arg(width).arg(control->text())));
}

void TestPanel::captionsFitTheirControls()
{
    // Buttons keep a 1 px edge on each side; a group caption stands between the frame's ends
    // with some 8 px at each; a radio item has its width less the indicator's 20 px.
    auto fits = [](const QString &text, int room) {
        const int width = TextWidth(text);
        if (width > room)
            qWarning("\"%s\": %d px for %d", qPrintable(text), width, room);
        return width <= room;
    };
    for (const TSpeedButton *button : fmMain->findChildren<TSpeedButton *>())
        QVERIFY(fits(button->text(), button->width() - 2));
    for (const QGroupBox *box : fmMain->findChildren<QGroupBox *>())
        QVERIFY(fits(box->title(), box->width() - 16));
    for (const QRadioButton *item : fmMain->rgSet->findChildren<QRadioButton *>())
        QVERIFY(fits(item->text(), fmMain->rgSet->width() - 10 - 20));
}

void TestPanel::readoutsFitTheirRoom()
{
    // МПР ends before МПС begins; МПС before the group's edge.
    const int mpr = fmMain->lbMPR->x(), mps = fmMain->lbMPS->x();
    QVERIFY(TextWidth(QStringLiteral("МПР=360°")) <= mps - mpr);
    QVERIFY(TextWidth(QStringLiteral("МПС=360°")) <= fmMain->GroupBox4->width() - mps - 2);
}

void TestPanel::scriptsTableOfControls()
{
    // The shell library's PANEL, built into the test: [name]="left top width height" a row, in
    // the client area's design pixels.
    QFile library(QStringLiteral(":/scripts/desktop-lib.sh"));
    QVERIFY(library.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(library.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("declare -A PANEL=("));
    QVERIFY(start >= 0);
    const QString table = text.mid(start, text.indexOf(QLatin1Char(')'), start) - start);
    const QRegularExpression row(QStringLiteral(R"re(\[(\w+)\]="(\d+) (\d+) (\d+) (\d+)")re"));
    int rows = 0;
    for (const QRegularExpressionMatch &m : row.globalMatch(table)) {
        ++rows;
        const QWidget *control = fmMain->findChild<QWidget *>(m.captured(1));
        QVERIFY2(control != nullptr, qPrintable(m.captured(1)));
        const QRect place(control->mapTo(fmMain, QPoint(0, 0)), control->size());
        const QRect listed(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                           m.captured(5).toInt());
        QVERIFY2(place == listed, qPrintable(QStringLiteral("%1 stands at %2,%3 %4x%5")
                                                 .arg(m.captured(1))
                                                 .arg(place.x())
                                                 .arg(place.y())
                                                 .arg(place.width())
                                                 .arg(place.height())));
    }
    // Every control that a script clicks or looks at.
    QCOMPARE(rows, 8);
}

QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
