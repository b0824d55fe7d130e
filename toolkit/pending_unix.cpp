// SPDX-License-Identifier: MIT
// NothingForDispatcher on the Unix platforms (X11, Wayland, offscreen).
//
// A pass of Qt's Unix event dispatcher polls the wake-up descriptor and the socket notifiers
// and fires the due timers; on X11 it then takes up what the connection's reader thread has
// queued. Nothing can wait there without one of these showing it:
//  - another thread's wake-up (the X11 reader's after every batch it queues) sets a flag
//    that stays set until a pass has polled it, and that pass takes up the reader's queue
//    after the poll;
//  - a socket notifier is a descriptor only a poll can ask: while any is registered, every
//    pump is a full pass;
//  - the timers are in order of their time: the first one not running now is due, or none is.
// The glib dispatcher keeps its timers out of reach, so TApplication asks for this one.
#include "toolkit/pending.h"

#include <private/qeventdispatcher_unix_p.h>

bool NothingForDispatcher(QAbstractEventDispatcher *dispatcher)
{
    auto *unix = qobject_cast<QEventDispatcherUNIX *>(dispatcher);
    if (unix == nullptr)
        return false;
    auto *d = static_cast<QEventDispatcherUNIXPrivate *>(QObjectPrivate::get(unix));
    if (d->threadPipe.wakeUps.loadAcquire() != 0 || !d->socketNotifiers.isEmpty())
        return false;
    timespec wait = {};
    return !d->timerList.timerWait(wait) || wait.tv_sec != 0 || wait.tv_nsec != 0;
}
