// SPDX-License-Identifier: MIT
// The desktop's paced loop and quit: the loop runs nested in the handler that starts it, and a
// quit taken up by a nested event run waits in Qt's main loop until that run has returned.
#include "toolkit/gui/pump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

// When the next pass of a paced loop may begin; at once for the first.
QDeadlineTimer NextPass;

} // namespace

void TPump::RunPaced(std::chrono::milliseconds pace, const std::function<bool()> &pass,
                     const std::function<void()> &done)
{
    do {
        ProcessMessages(NextPass);
        NextPass = QDeadlineTimer(pace);
    } while (pass());
    done();
}

void TPump::Terminate()
{
    NoteQuit();
    QCoreApplication::exit(0);
}
