// SPDX-License-Identifier: MIT
// The event pump's cheap question whether anything at all waits for it: Qt's own queues.
//
// A posted event, from any thread, stands in the thread's list and clears canWait, both under
// the list's mutex, before the dispatcher is woken; an event of the window system that Qt
// has taken up (of the offscreen platform, or queued by a platform's reader) is in Qt's
// window system queue until a pass sends it. The rest is the dispatcher's.
#include "toolkit/pending.h"

#include <private/qobject_p.h>
#include <private/qthread_p.h>
#include <qpa/qwindowsysteminterface.h>

#include <QCoreApplication>

namespace {

bool NothingPosted(QThreadData *data)
{
    const QMutexLocker lock(&data->postEventList.mutex);
    return data->canWait && data->postEventList.size() <= data->postEventList.startOffset;
}

} // namespace

bool NothingPending()
{
    // The pump runs in the application's thread.
    QThreadData *const data =
        QObjectPrivate::get(QCoreApplication::instance())->threadData.loadRelaxed();
    return NothingPosted(data) && QWindowSystemInterface::windowSystemEventsQueued() == 0 &&
           NothingForDispatcher(data->eventDispatcher.loadRelaxed());
}
