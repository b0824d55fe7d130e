// SPDX-License-Identifier: MIT
// TForm: the window class of the program's windows: the fixed outer size kept against the
// window system, its events in the program's own form, the noted close, the canvas.
#include "toolkit/widgets/form.h"

#include "toolkit/images/error.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/clientarea.h"
#include "toolkit/widgets/titlebar.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QWindow>

#include <algorithm>

namespace {
constexpr Qt::WindowStates ImposedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

Qt::WindowFlags WindowFlags(TBorderStyle borderStyle)
{
    switch (borderStyle) {
    case TBorderStyle::Single:
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    case TBorderStyle::None:
        return Qt::SplashScreen | Qt::FramelessWindowHint;
    }
    return Qt::Window;
}
} // namespace

QSize FixedClientSize(const QSize &outer, const QSize &leastClient, const QSize &frame)
{
    return {std::max(outer.width() - frame.width(), leastClient.width()),
            std::max(outer.height() - frame.height(), leastClient.height())};
}

bool SnapBackDue(TSnapBack &note, const QSize &now, const QSize &fixed)
{
    if (now == fixed) {
        note = {};
        return true;
    }
    if (now != note.Imposed)
        note = {now, 0};
    if (note.Attempts == SnapBackAttempts)
        return false;
    ++note.Attempts;
    return true;
}

namespace {
QSize FrameSize(const QMargins &frame)
{
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}
} // namespace

QMargins NoteFrame(TFrameNote &note, const QMargins &seen, const QRect &now, const QSize &outer,
                   const QSize &leastClient)
{
    if (!note.Placed) {
        note.Place = now.topLeft();
        note.Placed = true;
    }
    if (now.width() > outer.width() || now.height() > outer.height()) {
        note.Away = true;
        return note.Frame;
    }
    if (seen != note.Frame) {
        if (!note.Frame.isNull() || seen.isNull()) {
            note.Away = true;
            return note.Frame;
        }
        // Framed at last: the window manager has put the client area where it wants it.
        note.Frame = seen;
        note.Place = now.topLeft();
        return seen;
    }
    if (now.size() != FixedClientSize(outer, leastClient, FrameSize(seen))) {
        note.Away = true;
        return seen;
    }
    if (!note.Away)
        note.Place = now.topLeft();
    else if (now.topLeft() == note.Place)
        note.Away = false;
    return seen;
}

TForm::TFraming TForm::Framing(TBorderStyle borderStyle)
{
    const bool onWayland = QGuiApplication::platformName() == QLatin1String("wayland");
    // A window of one size on Wayland draws its own title bar: Qt's would offer maximise. Qt
    // keeps its own title bar where a button is asked for, so the own one asks for none.
    // The tests ask for the own one on any platform.
    if (borderStyle == TBorderStyle::Single && OwnFrameWanted())
        return {Qt::Window | Qt::FramelessWindowHint, onWayland, TitleBarFrame};
    return {WindowFlags(borderStyle), onWayland, QMargins()};
}

TForm::TForm(TBorderStyle borderStyle, TCloseAction closeAction)
    : TForm(Framing(borderStyle), closeAction)
{}

TForm::TForm(const TFraming &framing, TCloseAction closeAction)
    : QWidget(nullptr, framing.Flags), closeAction(closeAction), onWayland(framing.OnWayland),
      ownFrame(framing.OwnFrame), clientArea(new TClientArea(*this, this)),
      face(ownFrame.isNull() ? static_cast<QWidget *>(clientArea) : new TTitleBar(clientArea, this))
{
    // Its face paints all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QWidget *TForm::ClientArea() const
{
    return clientArea;
}

void TForm::SetClientSize(const QSize &size)
{
    setFixedSize(size);
}

void TForm::SetOuterSize(const QSize &outer, const QSize &leastClient)
{
    // 1. A maximised or full-screen window is first put back (changeEvent); the window system
    //    restores its size with that. What the window's own requests below send back at once
    //    is no size of the window system's.
    if ((windowState() & ImposedStates) || askingGeometry)
        return;
    // 2. The frame's share of the outer size is known once the window manager has framed the
    //    window; until then it counts as none. Asked of the window system afresh each time, and
    //    noted, since just after a maximised or full-screen state it may still read as that
    //    state's.
    const QMargins frame = NoteFrame(frameNote, SystemFrame() + ownFrame,
                                     geometry().marginsRemoved(ownFrame), outer, leastClient);
    const QSize client = FixedClientSize(outer, leastClient, FrameSize(frame));
    // The window's own title bar and border lie inside its area.
    const QSize whole = client.grownBy(ownFrame);
    // 3. The size is fixed, and asked back where another was imposed, a few times at most. A
    //    move that a request below sends back at once must not count as the size granted.
    const QScopedValueRollback asking(askingGeometry, true);
    if (SnapBackDue(snapBack, size(), whole)) {
        // A compositor checks that a maximised or full-screen window takes the size it gives,
        // and Qt's Wayland windows hold to their size hints even against that size; the
        // compositor's own maximise would end the program. There the size is held by the
        // least size alone, and the asking back.
        if (onWayland) {
            setMinimumSize(whole);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else {
            setFixedSize(whole);
        }
        // The hints resize only where they change.
        resize(whole);
    }
    // 4. After a maximised or full-screen state the window goes back to its place, where the
    //    window manager has not put it back there itself: it may have kept the place that it
    //    gave the window before it reported the state.
    const QRect wanted = QRect(frameNote.Place, client).marginsAdded(ownFrame);
    if (frameNote.Away && size() == whole && geometry() != wanted &&
        placeAttempts < SnapBackAttempts) {
        ++placeAttempts;
        setGeometry(wanted);
    }
}

void TForm::Show()
{
    showNormal();
}

void TForm::CentreOnPrimaryScreen(bool clampNegative)
{
    MoveOuter(CentredOnPrimaryScreen(frameGeometry().size(), clampNegative));
}

void TForm::MoveOuter(const QPoint &place)
{
    move(place);
    outerPlace = place;
    if (isVisible())
        PlaceOuter();
}

void TForm::DoCreate()
{
    // The controls stand in the client area, inside the window's own frame where it has one.
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control != face && !control->isWindow())
            control->setParent(clientArea);
    // An error in the creation handler ends it and is shown; the window is created all the same.
    if (!OnCreate)
        return;
    try {
        OnCreate(this);
    } catch (const std::exception &error) {
        ShowErrorBox(ErrorMessage(error));
    }
}

void TForm::resizeEvent(QResizeEvent *event)
{
    face->setGeometry(rect());
    // Only the window system's resizes: one the window asks for itself may be answered first
    // by Qt at the size asked, before the window system refuses it.
    if (event->spontaneous())
        Resized();
}

void TForm::showEvent(QShowEvent *)
{
    // Once the window system has shown the window, where Qt has placed it by then.
    QMetaObject::invokeMethod(this, &TForm::PlaceOuter, Qt::QueuedConnection);
    // Qt's Wayland windows hold to their size hints even against the size that the compositor
    // gives a maximised or full-screen window, which the compositor takes for a protocol error.
    if (onWayland)
        connect(windowHandle(), &QWindow::windowStateChanged, this, &TForm::WindowStateRequested,
                Qt::UniqueConnection);
    Resized();
}

void TForm::moveEvent(QMoveEvent *)
{
    // The window manager's frame arrives as a move once the window is mapped.
    Resized();
}

void TForm::closeEvent(QCloseEvent *event)
{
    if (closeAction == TCloseAction::Hide) {
        QWidget::closeEvent(event);
        return;
    }
    // The window stays until the main event loop has control again: a redraw or a flight
    // that is running finishes first.
    event->ignore();
    TApplication::Terminate();
}

void TForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // The window never stays maximised or full screen. The undo waits until the state has been
    // drawn (a compositor takes up an undo only after that), and is asked of the window system
    // alone: the widget keeps the state until the window system reports it gone, and the
    // resize handler waits until then, and for the window system's own resize after it.
    if (windowState() & ImposedStates) {
        frameNote.Away = true;
        placeAttempts = 0;
        QMetaObject::invokeMethod(this, &TForm::UndoImposedState, Qt::QueuedConnection);
    }
}

void TForm::UndoImposedState()
{
    const Qt::WindowStates imposed = windowState() & ImposedStates;
    if (imposed)
        windowHandle()->setWindowStates(windowState() & ~imposed & ~Qt::WindowActive);
}

void TForm::WindowStateRequested(Qt::WindowState state)
{
    // The request is on its way; the resize handler fixes the size again once it is undone.
    if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
        frameNote.Away = true;
        placeAttempts = 0;
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TForm::Resized()
{
    if (OnResize)
        OnResize(this);
}
