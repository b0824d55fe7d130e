// SPDX-License-Identifier: MIT
// What the program takes from its application object: the error box, the default title and the
// centring on a screen; the event pump it shares with what has no widgets (pump.h).
#pragma once

#include "toolkit/gui/pump.h"

#include <QApplication>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

/// The application object: an error raised by any handler it dispatches, EError or any other
/// standard exception (ErrorMessage), is shown in the standard error box, and the event loop
/// goes on. It is the program's event pump as well (TApplication::ProcessMessages).
class TApplication : public QApplication, public TPump
{
  public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

/// The title derived from the program file: its name without folder and without anything
/// from its first full stop on, the first letter upper case and the others lower case.
QString DefaultTitle(const QString &programFile);

/// The application's title: DefaultTitle of the running program's file.
QString ApplicationTitle();

/// The position that centres a window of outer size `window` on a screen of size `screen`
/// along one axis: the difference divided by 2, truncating toward zero, set to 0 where it
/// comes out negative if clampNegative.
int CentredOnScreen(int screen /**< pixels */, int window /**< pixels */, bool clampNegative);

/// The position that centres a window of outer size `window` on the screen area `screen` (its
/// origin and size on the virtual desktop, in pixels): the origin plus CentredOnScreen along
/// each axis, so a primary screen that does not start at 0, 0 is centred on as well.
QPoint CentredOn(const QRect &screen, const QSize &window, bool clampNegative);

/// CentredOn the primary screen's area.
QPoint CentredOnPrimaryScreen(const QSize &window, bool clampNegative);

/// Paints a window that has just been shown, before the event loop runs, and returns once the
/// picture stands on the screen: takes up the window system's events that put the window there,
/// paints it, then waits until the window system has presented that frame (on Wayland the
/// compositor's frame callback), so a compositor shows it even while the caller then works
/// without running events. Input stays queued throughout.
void PaintAtOnce(QWidget *window);

/// The start-up's last stretch: puts `splash`, just shown, on the screen (PaintAtOnce), runs
/// `makeMain` while it stands there, and runs the event loop, returning its exit code; the main
/// window that `makeMain` returns is destroyed after the loop. A browser shows a picture only
/// once the program has returned to it: there the event loop starts first and runs `makeMain`
/// once the splash's frame has been presented, or two seconds after, and the main window lives
/// as long as the page.
int ExecAfterSplash(QWidget *splash, const std::function<std::unique_ptr<QWidget>()> &makeMain);

/// The text of the error box: the message, with a full stop added when its last character
/// sorts after ".".
QString ErrorBoxText(const QString &message);

/// Shows the standard error box (error icon, one OK button) under the application's title, the
/// message as plain text.
void ShowErrorBox(const QString &message);
