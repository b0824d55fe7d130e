// SPDX-License-Identifier: MIT
// The program's one event pump and the quit that is only noted while it runs nested; what differs
// between the desktop's nested loops and a browser's is in pump_desktop.cpp and pump_wasm.cpp.
//
// No question "is anything pending?" is cheap on every platform: under Wine the window system's
// answer is a round trip to its server. So the window system is asked by the clock, and only
// Qt's own queue of posted events, which costs a lock and a look, after every call.
#include "toolkit/gui/pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>

bool TPump::QuitNoted;

namespace {

// Since the end of the last full pass; invalid before the first.
QElapsedTimer SinceFullPass;

// The main loop takes up a quit only when its own wait for events ends. Some dispatchers
// (Windows') clear the wake-up that the quit sent whenever a nested event run starts, and would
// then wait on after the nested run's handler has returned; each nested run sends it again.
void WakeMainLoopForQuit(bool quitNoted)
{
    if (quitNoted)
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->interrupt();
}

// What every full pass ends with: the quit's wake, and the clock of the row pump restarted.
void EndFullPass(bool quitNoted)
{
    WakeMainLoopForQuit(quitNoted);
    SinceFullPass.start();
}

} // namespace

void TPump::ProcessMessages()
{
    QCoreApplication::processEvents();
    EndFullPass(QuitNoted);
}

void TPump::ProcessPostedMessages()
{
    // A full pass sends the posted events too, once, as a call here always does.
    if (!SinceFullPass.isValid() || SinceFullPass.nsecsElapsed() >= FullPassInterval.count())
        ProcessMessages();
    else
        QCoreApplication::sendPostedEvents();
}

void TPump::NoteQuit()
{
    if (!QuitNoted) {
        QuitNoted = true;
        QObject::connect(
            QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
            QCoreApplication::instance(), [] { QuitNoted = false; }, Qt::SingleShotConnection);
    }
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
    EndFullPass(QuitNoted);
}
