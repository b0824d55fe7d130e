// SPDX-License-Identifier: MIT
// TLabel: one line of static text that sizes itself to its text, opaque or transparent.
#include "toolkit/widgets/label.h"

#include "toolkit/widgets/keepclicks.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    KeepClicks(this);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AdjustBounds();
}

void TLabel::SetTransparent(bool value)
{
    if (transparent == value)
        return;
    transparent = value;
    update();
}

void TLabel::SetCentered(bool value)
{
    if (centered == value)
        return;
    centered = value;
    setAlignment((centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    AdjustBounds();
}

void TLabel::SetCaption(const QString &caption)
{
    if (caption == text())
        return;
    setText(caption);
    AdjustBounds();
}

void TLabel::AdjustBounds()
{
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const int w = centered ? std::max(width(), textWidth) : textWidth;
    // resize() keeps the left edge; a size that is already right sends no event, which ends the
    // round trip through resizeEvent.
    resize(w, metrics.height());
}

void TLabel::paintEvent(QPaintEvent *event)
{
    if (!transparent) {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
    }
    QLabel::paintEvent(event);
}

void TLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Someone else's setGeometry must not clip the text or unfix the height.
    AdjustBounds();
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustBounds();
}
