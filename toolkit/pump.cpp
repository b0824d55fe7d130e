// SPDX-License-Identifier: MIT
// The program's one event pump and the quit that is only noted while it runs nested.
#include "toolkit/pump.h"

#include "toolkit/pending.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace {

// A quit has been asked for and the main loop has not yet ended.
bool QuitNoted;

// The main loop takes up a quit only when its own wait for events ends. Some dispatchers
// (Windows') clear the wake-up that the quit sent whenever a nested event run starts, and would
// then wait on after the nested run's handler has returned; each nested run sends it again.
void WakeMainLoopForQuit()
{
    if (QuitNoted)
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->interrupt();
}

} // namespace

void TPump::ProcessMessages()
{
    // A redraw pumps after every row: most calls find nothing, and a pass of the loop costs a
    // system call or several (under Wine, round trips to its server).
    if (NothingPending())
        return;
    QCoreApplication::processEvents();
    WakeMainLoopForQuit();
}

void TPump::Terminate()
{
    if (!QuitNoted) {
        QuitNoted = true;
        QObject::connect(
            QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
            QCoreApplication::instance(), [] { QuitNoted = false; }, Qt::SingleShotConnection);
    }
    QCoreApplication::exit(0);
}

void TPump::ProcessMessages(const QDeadlineTimer &until)
{
    ProcessMessages();
    // A single-shot timer wakes the waiting event run at the deadline; between events the
    // process sleeps. A precise one: a coarse timer may fire 5 % late, and the flight's steps
    // keep their pace by it. The timer is the call's own: an application made after another
    // (the benchmark makes one per platform) must not find the first one's timer.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!until.hasExpired()) {
        wake.start(static_cast<int>(until.remainingTime()));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    WakeMainLoopForQuit();
}
