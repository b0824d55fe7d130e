// SPDX-License-Identifier: MIT
// TForm's share that differs by system, on Windows: the frame as the system counts the window's
// size, from its own window and client rectangles.
#include "toolkit/widgets/form.h"

#include <QGuiApplication>
#include <QWindow>

#include <windows.h>

QMargins TForm::SystemFrame() const
{
    // Qt 6.4 leaves out of its frame the resize borders that Windows 10 and 11 draw invisible;
    // Wine draws them, and everywhere the system's window rectangle holds them. That rectangle
    // is what the system calls the window's size.
    const QWindow *window = windowHandle();
    if (window == nullptr || window->handle() == nullptr)
        return {};
    // Another platform (offscreen, in the tests) has no system window behind it.
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return window->frameMargins();
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    RECT outer;
    RECT client;
    POINT origin{0, 0};
    if (!GetWindowRect(hwnd, &outer) || !GetClientRect(hwnd, &client) ||
        !ClientToScreen(hwnd, &origin))
        return {};
    // The system counts in device pixels, the widgets in Qt's.
    const qreal ratio = window->devicePixelRatio();
    const auto logical = [ratio](LONG pixels) { return qRound(pixels / ratio); };
    return {logical(origin.x - outer.left), logical(origin.y - outer.top),
            logical(outer.right - origin.x - client.right),
            logical(outer.bottom - origin.y - client.bottom)};
}
