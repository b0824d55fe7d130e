// SPDX-License-Identifier: MIT
// A window to put controls on in the toolkit's tests: it paints itself magenta, so that what a
// control leaves unpainted shows, and counts the clicks that reach it.
#pragma once

#include <QPainter>
#include <QTest>
#include <QWidget>

inline constexpr QRgb grey = qRgb(212, 208, 200);
inline constexpr QRgb magenta = qRgb(255, 0, 255);
inline constexpr QRgb shadow = qRgb(128, 128, 128);
inline constexpr QRgb highlight = qRgb(255, 255, 255);

/// A window that paints itself magenta, so that whatever a control leaves unpainted shows, while
/// its palette gives the controls grey as background; it counts the clicks that reach it.
class TSurface : public QWidget
{
  public:
    TSurface()
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, grey);
        palette.setColor(QPalette::Dark, shadow);
        palette.setColor(QPalette::Light, highlight);
        setPalette(palette);
        resize(300, 200);
    }

    bool Show()
    {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }

    QImage Shot(const QRect &area)
    {
        return grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    }

    int releases = 0;

  protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), magenta); }
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
};
