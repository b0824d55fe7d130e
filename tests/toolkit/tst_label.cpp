// SPDX-License-Identifier: MIT
// Tests of TLabel: sizing to its text, keeping its box, repainting and painting.
#include "tests/toolkit/surface.h"
#include "toolkit/widgets/fonts.h"
#include "toolkit/widgets/label.h"

#include <QApplication>
#include <QStyleFactory>

namespace {

/// Counts its paints, to see whether a call repainted it.
class TCountingLabel : public TLabel
{
  public:
    using TLabel::TLabel;
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        TLabel::paintEvent(event);
    }
};

/// Columns of shot that hold a pixel of a colour other than background.
std::pair<int, int> InkColumns(const QImage &shot, QRgb background)
{
    // Starting from an empty range, a shot with no ink comes back as {width, -1}, so first > last
    // tells the caller that nothing was drawn.
    int first = shot.width(), last = -1;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) != background) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

} // namespace

class TestLabel : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void labelSizesToText();
    void labelKeepsSizeAgainstSetGeometry();
    void centredLabelKeepsItsBox();
    void labelSameCaptionDoesNotRepaint();
    void labelOpaqueOrTransparent();
};

void TestLabel::initTestCase()
{
    // Set before any test makes a widget, so that all the labels here are measured and painted
    // under the same style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
}

void TestLabel::labelSizesToText()
{
    TSurface surface;
    auto *label = new TLabel(&surface);
    label->setFont(PanelFont());
    label->move(5, 25);
    const QFontMetrics metrics(PanelFont());

    // The longest text stands second, so the label has to shrink again as well as grow, with its
    // top left corner staying at (5, 25).
    for (const QString &text : {QStringLiteral("МПР="), QStringLiteral("МПР=360°"),
                                QStringLiteral("МПР=0°"), QStringLiteral("МПР=-20°")}) {
        label->SetCaption(text);
        QCOMPARE(label->geometry(),
                 QRect(5, 25, metrics.horizontalAdvance(text), metrics.height()));
    }
}

void TestLabel::labelKeepsSizeAgainstSetGeometry()
{
    TSurface surface;
    auto *label = new TLabel(&surface);
    label->setFont(PanelFont());
    label->SetCaption(QStringLiteral("ЗМПУ="));
    // The layout's stored size, for another font than the one in use.
    label->setGeometry(5, 23, 20, 19);
    // The geometry is compared only after showing, so a size of 20 by 19 brought back while the
    // window is shown would be caught too.
    QVERIFY(surface.Show());

    const QFontMetrics metrics(PanelFont());
    QCOMPARE(label->geometry(),
             QRect(5, 23, metrics.horizontalAdvance(QStringLiteral("ЗМПУ=")), metrics.height()));
}

void TestLabel::centredLabelKeepsItsBox()
{
    TSurface surface;
    auto *label = new TLabel(&surface);
    label->setFont(PanelFont());
    label->SetTransparent(true);
    label->SetCentered(true);
    label->setGeometry(32, 62, 122, 19);
    label->SetCaption(QStringLiteral("Поворот"));
    QVERIFY(surface.Show());

    const QFontMetrics metrics(PanelFont());
    // Centred, the label keeps the 122 pixels of width it was given, as room to centre in, but its
    // height still follows the font.
    QCOMPARE(label->geometry(), QRect(32, 62, 122, metrics.height()));
    const auto [first, last] = InkColumns(surface.Shot(label->geometry()), magenta);
    // Needed before the next check: with no ink in a shot 122 wide, first is 122 and last is -1,
    // and the margins would compare as 122 - (122 - 1 + 1) = 0, a perfect centring.
    QVERIFY(first <= last);
    // Left margin against right: ink from 30 to 90 in a width of 122 leaves 30 and 31, a
    // difference of 1. Two pixels are allowed for rounding and the space glyphs keep at their
    // sides.
    QVERIFY2(std::abs(first - (label->width() - 1 - last)) <= 2,
             qPrintable(QStringLiteral("ink from %1 to %2").arg(first).arg(last)));

    const QString longer = QStringLiteral("Поворот стрелки влево и вправо");
    label->SetCaption(longer);
    // A caption wider than the box widens it to the right; the left edge stays at 32.
    QCOMPARE(label->geometry(), QRect(32, 62, metrics.horizontalAdvance(longer), metrics.height()));
}

void TestLabel::labelSameCaptionDoesNotRepaint()
{
    TSurface surface;
    auto *label = new TCountingLabel(&surface);
    label->move(5, 25);
    label->SetCaption(QStringLiteral("МПР=30°"));
    QVERIFY(surface.Show());
    QTRY_VERIFY(label->paints > 0);
    // Cleared only once the first paint has come, or that one could be counted against the call
    // below.
    label->paints = 0;

    label->SetCaption(QStringLiteral("МПР=30°"));
    // A repaint asked for with update() waits for the event loop, so the count means nothing until
    // pending events have run.
    QCoreApplication::processEvents();
    QCOMPARE(label->paints, 0);

    // The counterpart: a changed caption does paint, which shows that the zero above was not for
    // want of counting.
    label->SetCaption(QStringLiteral("МПР=31°"));
    QTRY_VERIFY(label->paints > 0);
}

void TestLabel::labelOpaqueOrTransparent()
{
    TSurface surface;
    auto *opaque = new TLabel(&surface);
    opaque->move(5, 5);
    opaque->SetCaption(QStringLiteral("МК="));
    auto *transparent = new TLabel(&surface);
    transparent->move(5, 50);
    transparent->SetCaption(QStringLiteral("МК="));
    transparent->SetTransparent(true);
    QVERIFY(surface.Show());

    const QImage opaqueShot = surface.Shot(opaque->geometry());
    const QImage transparentShot = surface.Shot(transparent->geometry());
    // Opposite corners, where no glyph is expected to reach, show what lies behind the text: the
    // label's own grey or the surface's magenta.
    const QPoint corner(opaqueShot.width() - 1, opaqueShot.height() - 1);
    QCOMPARE(opaqueShot.pixel(corner), grey);
    QCOMPARE(transparentShot.pixel(corner), magenta);
    QCOMPARE(opaqueShot.pixel(0, 0), grey);
    QCOMPARE(transparentShot.pixel(0, 0), magenta);
}

QTEST_MAIN(TestLabel)
#include "tst_label.moc"
