// SPDX-License-Identifier: MIT
// The panel's named colours and the system colours of the light face the windows are drawn in.
#pragma once

#include <QColor>
#include <QPalette>
#include <QRgb>

inline constexpr QRgb clBlack = qRgb(0, 0, 0);
inline constexpr QRgb clRed = qRgb(255, 0, 0);
inline constexpr QRgb clBlue = qRgb(0, 0, 255);
inline constexpr QRgb clOlive = qRgb(128, 128, 0);
inline constexpr QRgb clTeal = qRgb(0, 128, 128);
inline constexpr QRgb clGreen = qRgb(0, 128, 0);
inline constexpr QRgb clPurple = qRgb(128, 0, 128);

/// The light palette that the program's windows keep whatever the desktop's palette: Qt's own
/// light palette (face #efefef, text black, boxes white), every role of every group set, so
/// that neither a dark desktop scheme nor a later application palette shows through. The
/// panel's text colours are chosen for a light face; on a dark one they are unreadable.
QPalette DesignPalette();

/// The system's window-text colour.
inline QColor clWindowText()
{
    return DesignPalette().color(QPalette::WindowText);
}
