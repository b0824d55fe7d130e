// The flight imitation's rules and pace: when a flight may start, how КУР moves, when it ends.
#include "flight.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

int FlightPace = FlightPaceDefault;

bool FlightRefused(int32_t kur)
{
    return kur == 0 || kur == 360 || kur == 179 || kur == 180 || kur == 181;
}

bool FlightArrived(int32_t kur)
{
    return kur == 179 || kur == 181;
}

int32_t FlightNext(int32_t kur)
{
    return kur < 180 ? kur + 1 : kur - 1;
}

namespace {
QDeadlineTimer NextStep;
} // namespace

void FlightPause()
{
    QCoreApplication::processEvents();
    // A single-shot timer wakes the waiting event run at the step's deadline; between events
    // the process sleeps.
    static QTimer *const wake = [] {
        auto *t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        return t;
    }();
    while (!NextStep.hasExpired()) {
        wake->start(static_cast<int>(NextStep.remainingTime()));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    wake->stop();
    NextStep = QDeadlineTimer(FlightPace);
}
