// SPDX-License-Identifier: MIT
// The event pump's cheap question whether anything at all waits for it.
#pragma once

class QAbstractEventDispatcher;

/// True when this thread's event loop certainly has nothing to run: no posted event, no window
/// system event in Qt's queue, no wake-up from another thread, no native message and no timer
/// that is due. False whenever that cannot be told without a full pass of the loop.
bool NothingPending();

/// The platform's part of NothingPending: what the event dispatcher itself would find
/// (pending_unix.cpp, pending_win.cpp).
bool NothingForDispatcher(QAbstractEventDispatcher *dispatcher);
