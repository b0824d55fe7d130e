// SPDX-License-Identifier: MIT
// TForm's share that differs by system, on Windows: the frame as the system counts the window's
// size, from its own window and client rectangles, and the window placed by that rectangle.
#include "toolkit/widgets/form.h"

#include <QGuiApplication>
#include <QWindow>

#include <windows.h>

namespace {
/// The system's window behind `window`, none before it exists or on another platform.
HWND SystemWindow(const QWindow *window)
{
    if (window == nullptr || window->handle() == nullptr ||
        QGuiApplication::platformName() != QLatin1String("windows"))
        return nullptr;
    return reinterpret_cast<HWND>(window->winId());
}
} // namespace

QMargins TForm::SystemFrame() const
{
    // Qt 6.4 leaves out of its frame the resize borders that Windows 10 and 11 draw invisible;
    // Wine draws them, and everywhere the system's window rectangle holds them. That rectangle
    // is what the system calls the window's size.
    const QWindow *window = windowHandle();
    if (window == nullptr || window->handle() == nullptr)
        return {};
    // Another platform (offscreen, in the tests) has no system window behind it.
    const HWND hwnd = SystemWindow(window);
    if (hwnd == nullptr)
        return window->frameMargins();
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

void TForm::PlaceOuter()
{
    // Qt 6.4 places a window by its frame without the invisible resize borders of Windows 10
    // and 11, and takes them off under Wine too, which draws its borders: there the window
    // stood 4 pixels left of its place. The system's window rectangle is what it places.
    const HWND hwnd = SystemWindow(windowHandle());
    if (!outerPlace || hwnd == nullptr)
        return;
    // The system counts in device pixels, the widgets in Qt's.
    const qreal ratio = windowHandle()->devicePixelRatio();
    const QPoint place = *outerPlace;
    outerPlace.reset();
    SetWindowPos(hwnd, nullptr, qRound(place.x() * ratio), qRound(place.y() * ratio), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
