// SPDX-License-Identifier: MIT
// The browser's paced loop and quit. A browser delivers input only once the program has returned
// to it, so a paced loop cannot run nested: its passes run from the main loop by a timer, and the
// program keeps the nesting's promise itself, a quit asked for while a loop runs waiting for the
// loop's end. The program's end is the page's: the runtime exits, and the page says so.
#include "toolkit/gui/pump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <emscripten.h>

namespace {

// When the next pass of a paced loop may begin; at once for the first.
QDeadlineTimer NextPass;

// Paced loops begun and not yet ended.
int LoopsRunning;

// Ends the program from the browser's own loop, outside whatever event run asked for it.
void EndProgramSoon()
{
    emscripten_async_call([](void *) { emscripten_force_exit(0); }, nullptr, 0);
}

void StartForNextPass(QTimer *timer)
{
    timer->start(static_cast<int>(NextPass.remainingTime()));
}

} // namespace

void TPump::RunPaced(std::chrono::milliseconds pace, const std::function<bool()> &pass,
                     const std::function<void()> &done)
{
    ++LoopsRunning;
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pace, pass, done] {
        NextPass = QDeadlineTimer(pace);
        if (pass()) {
            StartForNextPass(timer);
            return;
        }
        timer->deleteLater();
        --LoopsRunning;
        done();
        if (QuitNoted && LoopsRunning == 0)
            EndProgramSoon();
    });
    StartForNextPass(timer);
}

void TPump::Terminate()
{
    NoteQuit();
    if (LoopsRunning == 0)
        EndProgramSoon();
}
