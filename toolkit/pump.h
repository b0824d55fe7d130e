// SPDX-License-Identifier: MIT
// The program's one event pump, apart from the application object, so that what draws without
// widgets (the dial) may let events run through it.
#pragma once

#include <QDeadlineTimer>

/// The event pump, which TApplication is too: the program calls it TApplication::ProcessMessages
/// where it has the application object, TPump::ProcessMessages where it has no widgets.
class TPump
{
  public:
    /// The one event pump of the program: lets every event that is pending run (posted events,
    /// the window system's input and paints, timers that are due), and returns when none is
    /// left. A request to quit taken up here is only noted until the main loop has control.
    static void ProcessMessages();
    /// ProcessMessages, then goes on taking up events as they come, the process sleeping
    /// between them, until `until` has passed.
    static void ProcessMessages(const QDeadlineTimer &until);
    /// Ends the program with exit code 0 once the main loop has control again: asked for inside
    /// a nested event run, the program goes on until that run's handler has returned.
    static void Terminate();
};
