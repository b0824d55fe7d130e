// SPDX-License-Identifier: MIT
// TForm: the window class of the program's windows. It keeps a fixed outer size against the
// window system, never stays maximised or full screen, turns Qt's events into the program's
// own (OnCreate, OnPaint, OnResize, OnMouseUp), notes the main window's close until the main
// event loop has control, and owns the canvas the program draws on. It holds its client area,
// inside the own frame where the window draws one (clientarea.h, titlebar.h).
#pragma once

#include "toolkit/gui/canvas.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class TClientArea;

/// An event with its sender, the window whose event fired.
using TNotifyEvent = std::function<void(QObject *Sender)>;
/// A mouse button's event: the button, the shift state and the client coordinates (pixels).
using TMouseEvent = std::function<void(QObject *Sender, Qt::MouseButton Button,
                                       Qt::KeyboardModifiers Shift, int X, int Y)>;

/// The client size that keeps the outer size at `outer` under a frame that takes `frame` of it
/// (pixels), grown along an axis where that frame would leave less than `leastClient`.
QSize FixedClientSize(const QSize &outer, const QSize &leastClient, const QSize &frame);

/// A window's note of a size imposed on it and how often it asked back.
struct TSnapBack
{
    QSize Imposed;
    int Attempts = 0;
};

/// How often a window asks for its fixed size back while one size stays imposed.
constexpr int SnapBackAttempts = 3;

/// Notes a resize to `now` where `fixed` is wanted; true where the window is to set the fixed
/// size (again): always at the fixed size itself, and SnapBackAttempts times for one imposed
/// size, so that a window manager which refuses is not fought in a loop. Another imposed size
/// starts the count anew.
bool SnapBackDue(TSnapBack &note, const QSize &now, const QSize &fixed);

/// A window's note of the frame that the window manager gives it and of its place, both as last
/// seen in the normal state at the fixed size.
struct TFrameNote
{
    QMargins Frame;      ///< the frame's margins, pixels
    QPoint Place;        ///< the client area's top left corner on the screen, pixels
    bool Placed = false; ///< Place has been noted
    /// The window has been away from its fixed size or its place since: a size imposed, a
    /// maximised or full-screen state. Until it is back at both, the window manager may still
    /// report that state's frame and place (often no frame, the screen's corner), and neither
    /// is taken.
    bool Away = false;
};

/// Notes the frame `seen` of a window in the normal state whose client area is `now`, kept at
/// the outer size `outer` with the least client area `leastClient`, and returns the frame to size
/// it by. Of the frames read, only the frame noted before and a first frame where there was none
/// are taken, and none while the window is larger than `outer`: a frame read before the window
/// manager has framed the window again is never taken. The place is noted at the fixed size,
/// unless the window is away, or where a new frame is taken.
QMargins NoteFrame(TFrameNote &note, const QMargins &seen, const QRect &now, const QSize &outer,
                   const QSize &leastClient);

/// How the window system frames the window.
enum class TBorderStyle {
    Single, ///< a title bar with the system menu, minimise and close, and no maximise
    None    ///< neither frame nor title bar: the title picture, shown as a splash
};

/// What closing the window does.
enum class TCloseAction {
    Hide,      ///< the window is hidden
    EndProgram ///< the program ends once the main event loop has control again
};

class TForm : public QWidget
{
    Q_OBJECT
  public:
    explicit TForm(TBorderStyle borderStyle, TCloseAction closeAction = TCloseAction::Hide);

    /// Run by DoCreate; an error it raises ends it and is shown in the error box.
    TNotifyEvent OnCreate;
    /// Run after a paint of the window system's, once that paint is over (never for the
    /// canvas's own redraws), so that it may draw and let events run.
    TNotifyEvent OnPaint;
    /// Run on the window system's resizes and moves of the window, and when it is shown.
    TNotifyEvent OnResize;
    /// Run when a mouse button is released over the client area.
    TMouseEvent OnMouseUp;

    TCanvas *Canvas() { return &canvas; }

    /// The widget that the window's controls stand in once DoCreate has run, and that the canvas
    /// shows in: its origin is the client area's.
    QWidget *ClientArea() const;

    /// Keeps the window at the outer size `outer`, frame and title bar included, grown where
    /// the window manager's frame leaves less than `leastClient` (pixels); asks for it back
    /// where another size was imposed, SnapBackAttempts times at most for one imposed size.
    /// A maximised or full-screen window is left until that state is undone.
    void SetOuterSize(const QSize &outer, const QSize &leastClient);

    /// Keeps the client area of a window without a frame at `size` (pixels).
    void SetClientSize(const QSize &size);

    /// Shows the window in its normal state: Qt's browser platform would show it full screen.
    void Show();

    /// Moves the window so that its outer size stands centred on the primary screen's area,
    /// a negative position set to 0 where `clampNegative`.
    void CentreOnPrimaryScreen(bool clampNegative);

    /// Moves the window so that its outer rectangle, frame and title bar included, has its top
    /// left corner at `place` (pixels), now or, before the window is shown, when it is.
    void MoveOuter(const QPoint &place);

  protected:
    /// Puts the controls into the client area, at their places, and runs OnCreate; called by the
    /// derived window once it and all its controls exist, before it is shown.
    void DoCreate();

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
#if !defined(Q_OS_WIN) && !defined(Q_OS_WASM)
    /// Where an X11 window manager deletes the window's state list rather than empty it, Qt
    /// is shown the list emptied, which it takes up.
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
#endif

  private:
    /// How the window is framed on the window system it runs on, decided once.
    struct TFraming
    {
        Qt::WindowFlags Flags;
        bool OnWayland;
        QMargins OwnFrame;
    };
    static TFraming Framing(TBorderStyle borderStyle);
    TForm(const TFraming &framing, TCloseAction closeAction);

    /// The frame's margins as the window system counts the window's outer size, none before the
    /// window exists (pixels).
    QMargins SystemFrame() const;
    /// Gives the window system the outer place asked for last, once the window exists, where
    /// Qt's own placing misses it.
    void PlaceOuter();
    /// On Wayland a maximise or full-screen request, from the compositor or from Qt's own title
    /// bar, frees the size, so that the compositor's answer is taken until it is undone.
    void WindowStateRequested(Qt::WindowState state);
    /// Asks the window system to take back a maximised or full-screen state.
    void UndoImposedState();
    void Resized();

    TCanvas canvas{[this](const QRect &area) { ClientArea()->repaint(area); }};
    TCloseAction closeAction;
    const bool onWayland;
    /// The border and title bar that the window draws itself around its client area: on
    /// Wayland, where Qt's own title bar would offer maximise on a window of one size; else none.
    const QMargins ownFrame;
    TClientArea *const clientArea;
    /// What fills the window: the own frame round the client area, else the client area.
    QWidget *const face;
    TSnapBack snapBack;
    TFrameNote frameNote;
    /// Moves back to the noted place since the last maximised or full-screen state; none are
    /// due before the first.
    int placeAttempts = SnapBackAttempts;
    /// The window is asking for its geometry; what comes back at once is its own.
    bool askingGeometry = false;
    /// The outer place asked for that the window system has not been given yet.
    std::optional<QPoint> outerPlace;
};
