// SPDX-License-Identifier: MIT
// The window's own frame: the border, the title bar with minimise and close (no maximise), the
// move by the title.
#include "toolkit/widgets/titlebar.h"

#include <QFont>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <QWindow>

#include <utility>

namespace {
constexpr int ButtonSide = 18;    ///< pixels
constexpr int ButtonGap = 5;      ///< pixels
constexpr int RightMargin = 8;    ///< pixels
constexpr int TitleFontSize = 14; ///< pixels

// Buttons count from the right edge, 0 for the nearest. QRect::right() is the last pixel inside,
// so the 1 added makes it an exclusive edge. In a window 400 wide at the origin, button 0 covers x
// 374 to 391 and button 1 covers 351 to 368, both from y 6.
QRect ButtonRect(const QRect &window, int fromRight)
{
    const int right = window.right() + 1 - RightMargin - fromRight * (ButtonSide + ButtonGap);
    return {right - ButtonSide, (TitleBarFrame.top() - ButtonSide) / 2, ButtonSide, ButtonSide};
}
} // namespace

bool OwnFrameWanted()
{
    // The platform name is known only once the QGuiApplication exists, so on Wayland this must be
    // asked after that.
    return QGuiApplication::platformName() == QLatin1String("wayland") ||
           qEnvironmentVariable("VILOR_OWN_FRAME") == QLatin1String("1");
}

TTitleButton TitleButtonAt(const QRect &window, const QPoint &point)
{
    if (ButtonRect(window, 0).contains(point))
        return TTitleButton::Close;
    if (ButtonRect(window, 1).contains(point))
        return TTitleButton::Minimise;
    return TTitleButton::None;
}

TTitleBar::TTitleBar(QWidget *client, QWidget *window) : QWidget(window), client(client)
{
    // From here the bar owns the client area, which gets its place in resizeEvent().
    client->setParent(this);
    // The bar shows the window's title, and whether the window is active.
    window->installEventFilter(this);
}

bool TTitleBar::eventFilter(QObject *, QEvent *event)
{
    // The title strip is enough: the other borders look the same whether the window is active or
    // not.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowTitleChange)
        update(QRect(0, 0, width(), TitleBarFrame.top()));
    return false;
}

void TTitleBar::paintEvent(QPaintEvent *event)
{
    // The client area paints itself, row by row as the dial turns.
    const QRect whole = rect();
    const QRegion frame = QRegion(whole).subtracted(whole.marginsRemoved(TitleBarFrame));
    // An update wholly inside the client area ends here, so a turning dial does not redraw the
    // title.
    if (!event->region().intersects(frame))
        return;
    QPainter painter(this);
    painter.setClipRegion(frame);
    painter.fillRect(whole, palette().color(QPalette::Active, QPalette::Window));
    const QColor text = palette().color(isActiveWindow() ? QPalette::Active : QPalette::Disabled,
                                        QPalette::WindowText);
    painter.setPen(palette().color(QPalette::Active, QPalette::Mid));
    // A one-pixel outline reaches one pixel past its rectangle's width and height, hence the
    // reduction.
    painter.drawRect(whole.adjusted(0, 0, -1, -1));
    const QRect minimise = ButtonRect(whole, 1);
    QFont font = painter.font();
    font.setPixelSize(TitleFontSize);
    painter.setFont(font);
    painter.setPen(text);
    // The title is centred in the space left of the buttons, not in the whole bar: for a width of
    // 400 it gets x 8 to 345.
    const QRect titleArea(TitleBarFrame.left() + ButtonGap, 0,
                          minimise.left() - ButtonGap - TitleBarFrame.left() - ButtonGap,
                          TitleBarFrame.top());
    painter.drawText(titleArea, Qt::AlignCenter | Qt::TextSingleLine, window()->windowTitle());
    // Minimise: a bar at the foot; close: a cross.
    painter.setPen(QPen(text, 2));
    const QRect bar = minimise.adjusted(5, 5, -5, -5);
    painter.drawLine(bar.bottomLeft(), bar.bottomRight());
    const QRect cross = ButtonRect(whole, 0).adjusted(5, 5, -5, -5);
    // Smoothing starts only here, for the slanted strokes; the level bar above stays sharp.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.bottomLeft(), cross.topRight());
}

void TTitleBar::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A press of another mouse button also clears the remembered one, which cancels a click under
    // way.
    pressed = event->button() == Qt::LeftButton ? TitleButtonAt(rect(), at) : TTitleButton::None;
    if (event->button() == Qt::LeftButton && pressed == TTitleButton::None &&
        at.y() < TitleBarFrame.top())
        window()->windowHandle()->startSystemMove();
}

void TTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before acting, so one press acts at most once, and a release elsewhere cancels it.
    const TTitleButton button = std::exchange(pressed, TTitleButton::None);
    if (button == TTitleButton::None ||
        TitleButtonAt(rect(), event->position().toPoint()) != button)
        return;
    if (button == TTitleButton::Close)
        window()->close();
    else
        window()->showMinimized();
}

void TTitleBar::resizeEvent(QResizeEvent *)
{
    // A bar of 400 x 300 leaves the client 394 x 267 at (3, 30).
    client->setGeometry(rect().marginsRemoved(TitleBarFrame));
}
