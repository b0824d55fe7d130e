// The panel's named colours and the system colours taken from the application palette.
#pragma once

#include <QApplication>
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

/// The system's button-face colour: the background of the window, group boxes and opaque labels.
inline QColor clBtnFace()
{
    return QApplication::palette().color(QPalette::Button);
}

/// The system's window-text colour.
inline QColor clWindowText()
{
    return QApplication::palette().color(QPalette::WindowText);
}
