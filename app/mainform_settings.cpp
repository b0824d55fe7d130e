// SPDX-License-Identifier: MIT
// The three settings applied to the dial, and the bearing readouts.
#include "app/mainform.h"

#include "dial/dial.h"
#include "model/instrument.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/speedbutton.h"
#include "toolkit/widgets/spinedit.h"

// Turns the values of the three fields into LayerAngle entries, which DrawDial then shows, and
// into the two readouts. A new МК updates all three layers, while КУР and ЗМПУ update one each.
// The set handlers do nothing during a flight.
void ShowBearings()
{
    const TBearings b = Bearings(fmMain->seMK->Value(), fmMain->seARK->Value());
    fmMain->lbMPR->SetCaption(QString::fromStdString(MPRText(b)));
    fmMain->lbMPS->SetCaption(QString::fromStdString(MPSText(b)));
}

void TfmMain::sbMKSetClick(QObject *)
{
    if (FlightRunning())
        return;
    const int32_t kur = seARK->Value();
    const int32_t mk = seMK->Value();
    // Read before LayerAngle[MK] changes: CarryKUR needs the heading applied so far beside the new
    // one.
    const int32_t applied = AppliedHeading(LayerAngle[MK]);
    seARK->SetValue(CarryKUR(kur, mk, applied));
    ShowBearings();
    LayerAngle[MK] = HeadingAngle(seMK->Value());
    // Built on LayerAngle[MK], so it must follow the line above.
    LayerAngle[KZ] = CourseAngle(seKZ->Value(), LayerAngle[MK]);
    LayerAngle[ARK] = NeedleAngle(seARK->Value());
    DrawDial();
}

void TfmMain::sbARKSetClick(QObject *)
{
    if (FlightRunning())
        return;
    ShowBearings();
    LayerAngle[ARK] = NeedleAngle(seARK->Value());
    DrawDial();
}

void TfmMain::sbKZSetClick(QObject *)
{
    if (FlightRunning())
        return;
    LayerAngle[KZ] = CourseAngle(seKZ->Value(), LayerAngle[MK]);
    DrawDial();
}

void TfmMain::FormPaint(QObject *)
{
    sbMKSetClick(this);
}
