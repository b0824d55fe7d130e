// SPDX-License-Identifier: MIT
// TSpeedButton: a flat button with a caption or a picture that can stay down within a group.
#include "toolkit/widgets/speedbutton.h"

#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QPainter>

namespace {

/// What assistive technology sees of a speed button: a button, checked while down, whose one
/// action is a click. Qt's own offers a checkable button "Toggle", which flips the down state
/// past the group and fires no click.
class TSpeedButtonAccessible : public QAccessibleWidget
{
  public:
    explicit TSpeedButtonAccessible(TSpeedButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = Button()->GroupIndex() != 0;
        s.checked = Button()->Down();
        s.pressed = Button()->isDown();
        return s;
    }

    QStringList actionNames() const override
    {
        return Button()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString &actionName) override
    {
        // A click that is pressed and released later, from the event loop, as a mouse click is:
        // the caller, a message from the accessibility bus, is answered before the click's
        // operation runs, however long that takes (a flight runs until it ends).
        if (actionName == pressAction() && Button()->isEnabled())
            Button()->animateClick();
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

  private:
    TSpeedButton *Button() const { return static_cast<TSpeedButton *>(widget()); }
};

QAccessibleInterface *SpeedButtonAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(TSpeedButton::staticMetaObject.className()))
        return new TSpeedButtonAccessible(static_cast<TSpeedButton *>(object));
    return nullptr;
}

} // namespace

TSpeedButton::TSpeedButton(QWidget *parent) : QAbstractButton(parent)
{
    // Once, before any button is asked for its accessible object.
    [[maybe_unused]] static const bool accessible =
        (QAccessible::installFactory(SpeedButtonAccessible), true);
    setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::SetCaption(const QString &caption)
{
    setText(caption);
    setAccessibleName(caption);
}

void TSpeedButton::SetGlyph(const TImage &glyph)
{
    picture = QPixmap();
    if (!glyph.Empty()) {
        // Made once here so that a paint only copies it: the glyph's bottom-left colour becomes
        // fully transparent and the face painted before shows through.
        const QRgb transparent = glyph.Pixel(0, glyph.Height() - 1);
        QImage image = glyph.Image().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((row[x] | 0xff000000u) == transparent)
                    row[x] = 0;
            }
        }
        picture = QPixmap::fromImage(image);
    }
    update();
}

void TSpeedButton::SetGroupIndex(int index)
{
    groupIndex = index;
    // Checkable makes QAbstractButton keep the down state.
    setCheckable(index != 0);
    if (index == 0)
        setChecked(false);
}

void TSpeedButton::SetDown(bool down)
{
    if (groupIndex == 0 || !down || isChecked())
        return;
    if (QWidget *owner = parentWidget()) {
        const auto siblings = owner->findChildren<TSpeedButton *>(Qt::FindDirectChildrenOnly);
        for (TSpeedButton *other : siblings) {
            if (other != this && other->groupIndex == groupIndex)
                other->setChecked(false);
        }
    }
    setChecked(true);
}

void TSpeedButton::nextCheckState()
{
    // Runs inside QAbstractButton's click handling, before clicked() is emitted.
    SetDown(true);
}

void TSpeedButton::PaintDither(QPainter &painter, const QRect &area) const
{
    // A 2x2 checkerboard tile of face and highlight, anchored to the button's own origin.
    QImage tile(2, 2, QImage::Format_RGB32);
    const QRgb face = palette().color(QPalette::Button).rgb();
    const QRgb highlight = palette().color(QPalette::Light).rgb();
    tile.setPixel(0, 0, face);
    tile.setPixel(1, 1, face);
    tile.setPixel(1, 0, highlight);
    tile.setPixel(0, 1, highlight);
    painter.fillRect(area, QBrush(tile));
}

void TSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect all = rect();
    const bool sunken = isDown() || isChecked();
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);

    if (sunken || (mouseInControl && isEnabled())) {
        const QColor topLeft = sunken ? shadow : highlight;
        const QColor bottomRight = sunken ? highlight : shadow;
        const int w = all.width(), h = all.height();
        painter.fillRect(0, 0, w - 1, 1, topLeft);
        painter.fillRect(0, 1, 1, h - 2, topLeft);
        painter.fillRect(w - 1, 0, 1, h, bottomRight);
        painter.fillRect(0, h - 1, w - 1, 1, bottomRight);
    }
    if (isChecked() && !isDown() && !mouseInControl)
        PaintDither(painter, all.adjusted(1, 1, -1, -1));

    const int shift = sunken ? 1 : 0;
    if (!picture.isNull()) {
        const int x = (all.width() - picture.width() + 1) / 2 + shift;
        const int y = (all.height() - picture.height() + 1) / 2 + shift;
        painter.drawPixmap(x, y, picture);
    } else if (!text().isEmpty()) {
        painter.setFont(font());
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(all.translated(shift, shift), Qt::AlignCenter | Qt::TextSingleLine,
                         text());
    }
}

void TSpeedButton::enterEvent(QEnterEvent *event)
{
    mouseInControl = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TSpeedButton::leaveEvent(QEvent *event)
{
    mouseInControl = false;
    update();
    QAbstractButton::leaveEvent(event);
}
