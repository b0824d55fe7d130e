// SPDX-License-Identifier: MIT
// The program's one event pump, apart from the application object, so that what draws without
// widgets (the dial) may let events run through it.
#pragma once

#include <QDeadlineTimer>

#include <chrono>
#include <functional>

/// The event pump, which TApplication is too: the program calls it TApplication::ProcessMessages
/// where it has the application object, TPump::ProcessMessages where it has no widgets. In a
/// browser an event run takes up no input, which comes only once the program has returned to the
/// browser: it runs Qt's own posted events and timers.
class TPump
{
  public:
    /// The longest the window system and the timers wait between two full passes while a caller
    /// pumps through ProcessPostedMessages: an input event is taken up within this of its arrival
    /// (plus one row of a redraw), far below what anyone can notice, and a full pass, which costs
    /// a few microseconds on Linux and some tens under Wine (round trips to its server), is then
    /// a small share of the time.
    static constexpr std::chrono::nanoseconds FullPassInterval = std::chrono::microseconds(250);

    /// The one full pass of the program's event loop: lets every event that is pending run (posted
    /// events, the window system's input and paints, timers that are due), and returns when none
    /// is left. A request to quit taken up here is only noted until the main loop has control.
    static void ProcessMessages();
    /// The pump for a caller that pumps very often (a redraw after every row): the events posted
    /// to Qt's own queue run at once (update requests, queued calls, what handlers posted), and
    /// the window system and the timers are asked in a full pass once FullPassInterval has passed
    /// since the last full pass.
    static void ProcessPostedMessages();
    /// ProcessMessages, then goes on taking up events as they come, the process sleeping
    /// between them, until `until` has passed.
    static void ProcessMessages(const QDeadlineTimer &until);
    /// A loop whose every pass first lets events run, until `pace` has passed since the previous
    /// pass began (of this loop or an earlier one), and then runs `pass`; the loop ends when
    /// `pass` returns false, and then runs `done`. On a desktop the loop runs here, in nested
    /// event runs, and this returns after `done`. A browser takes up input only once the program
    /// has given control back to it: there this returns at once and the passes run from the
    /// main loop, paced by a timer, a quit asked for meanwhile waiting for the loop's end as it
    /// would for a nested run's.
    static void RunPaced(std::chrono::milliseconds pace, const std::function<bool()> &pass,
                         const std::function<void()> &done);
    /// Ends the program with exit code 0 once the main loop has control again: asked for inside
    /// a nested event run, or while a paced loop runs, the program goes on until that run's
    /// handler or that loop has ended.
    static void Terminate();

  private:
    /// A quit has been asked for and the main loop has not yet ended.
    static bool QuitNoted;
    /// Notes the quit until the main loop has ended.
    static void NoteQuit();
};
