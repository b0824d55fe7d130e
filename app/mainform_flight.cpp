// SPDX-License-Identifier: MIT
// The flight imitation: the loop that moves the needle past the station, and its pace.
#include "app/mainform.h"

#include "dial/dial.h"
#include "interaction/flight.h"
#include "model/instrument.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/speedbutton.h"
#include "toolkit/widgets/spinedit.h"

namespace {

std::chrono::milliseconds Pace = FlightPaceDefault;

// A flight loop is running; a repeated start must not begin a second one.
bool FlightLoopRunning;

} // namespace

std::chrono::milliseconds FlightPace()
{
    return Pace;
}

void SetFlightPace(std::chrono::milliseconds pace)
{
    Pace = pace;
}

bool TfmMain::FlightRunning() const
{
    return sbFlight->Down();
}

void TfmMain::sbFlightClick(QObject *)
{
    if (FlightRefused(seARK->Value())) {
        sbStop->SetDown(true);
        // A refused repeated start ends the running flight as its natural end would.
        if (FlightLoopRunning)
            sbStopClick(this);
        return;
    }
    seMK->setEnabled(false);
    seARK->setEnabled(false);
    seKZ->setEnabled(false);
    // A repeated start carries the running flight on; one loop is enough.
    if (FlightLoopRunning)
        return;
    FlightLoopRunning = true;
    // Each step begins with its event run and at least FlightPace() after the step before.
    TApplication::RunPaced(
        Pace,
        [this] {
            const int32_t kur = seARK->Value();
            if (FlightArrived(kur)) {
                sbStop->SetDown(true);
                sbStopClick(this);
                return false;
            }
            seARK->SetValue(FlightNext(kur));
            ShowBearings();
            LayerAngle[ARK] = NeedleAngle(seARK->Value());
            DrawDial();
            return FlightRunning();
        },
        [] { FlightLoopRunning = false; });
}

void TfmMain::sbStopClick(QObject *)
{
    seMK->setEnabled(true);
    seARK->setEnabled(true);
    seKZ->setEnabled(true);
}
