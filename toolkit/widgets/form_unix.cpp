// SPDX-License-Identifier: MIT
// TForm's share that differs by system, on Linux: the frame as the X11 window manager or the
// Wayland decoration gives it, and the X11 window state list that a window manager deletes.
#include "toolkit/widgets/form.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {
/// The atom _NET_WM_STATE on the program's X11 connection, XCB_ATOM_NONE off X11.
xcb_atom_t NetWmStateAtom()
{
    static const xcb_atom_t atom = [] {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr)
            return xcb_atom_t(XCB_ATOM_NONE);
        constexpr char name[] = "_NET_WM_STATE";
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(x11->connection(),
                                  xcb_intern_atom(x11->connection(), 1, sizeof name - 1, name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    return atom;
}
} // namespace

QMargins TForm::SystemFrame() const
{
    // Qt reads it afresh once the window manager has changed it.
    return windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
}

bool TForm::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // fluxbox deletes _NET_WM_STATE when a window's last state goes, where other window
    // managers leave the list empty, and Qt passes over a deleted list: the window would stay
    // full screen for Qt, and a second full screen, the same list again, would reach the window
    // as no change at all. Told of the list as changed, Qt reads it, finds none, and reports
    // the state gone.
    if (eventType == "xcb_generic_event_t") {
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
            if (notify->state == XCB_PROPERTY_DELETE && notify->atom == NetWmStateAtom())
                notify->state = XCB_PROPERTY_NEW_VALUE;
        }
    }
    return QWidget::nativeEvent(eventType, message, result);
}
