// SPDX-License-Identifier: MIT
// NothingForDispatcher on Windows: the thread's message queue.
//
// A pass of Qt's Windows event dispatcher takes up every message of the thread's queue. Input,
// paints, sent and posted messages (Qt's wake-up, its socket notifications) and timers that
// have elapsed (WM_TIMER; Qt's precise timers post events) all show in the queue's status,
// which the system keeps; the messages that Qt held back in a pass that excluded input or
// sockets are in its own lists.
#include "toolkit/pending.h"

// Qt's header brings in the system's (GetQueueStatus) with it.
#include <private/qeventdispatcher_win_p.h>

bool NothingForDispatcher(QAbstractEventDispatcher *dispatcher)
{
    auto *win = qobject_cast<QEventDispatcherWin32 *>(dispatcher);
    if (win == nullptr)
        return false;
    auto *d = static_cast<QEventDispatcherWin32Private *>(QObjectPrivate::get(win));
    if (!d->queuedUserInputEvents.isEmpty() || !d->queuedSocketEvents.isEmpty())
        return false;
    return HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0;
}
