// SPDX-License-Identifier: MIT
// Stepping the settings by 2 degrees with the arrow buttons, and zeroing them.
#include "app/mainform.h"

#include "dial/dial.h"
#include "model/instrument.h"
#include "toolkit/widgets/speedbutton.h"
#include "toolkit/widgets/spinedit.h"

namespace {

// Reads the field and, when it holds the rule's wrap value, writes the value it wraps to.
void PreWrap(TSpinEdit *field, const TStepRule &rule)
{
    if (field->Value() == rule.WrapFrom)
        field->SetValue(rule.WrapTo);
}

// Writes the field's value, read afresh, moved by the rule's step.
void StepField(TSpinEdit *field, const TStepRule &rule)
{
    field->SetValue(Stepped(field->Value(), rule));
}

// The pre-wrap of a setting, then its step.
void WrapAndStep(TSpinEdit *field, const TStepRule &rule)
{
    PreWrap(field, rule);
    StepField(field, rule);
}

} // namespace

// Named for the heading card, which turns the minus way (counter-clockwise) as МК rises: this is
// the right-hand arrow.
void TfmMain::sbMKMinusClick(QObject *)
{
    if (FlightRunning())
        return;
    PreWrap(seMK, RaiseRule);
    PreWrap(seARK, LowerRule);
    StepField(seMK, RaiseRule);
    sbMKSetClick(this);
}

// The left-hand arrow: МК falls, and the heading card turns clockwise.
void TfmMain::sbMKPlusClick(QObject *)
{
    if (FlightRunning())
        return;
    PreWrap(seMK, LowerRule);
    PreWrap(seARK, RaiseRule);
    StepField(seMK, LowerRule);
    sbMKSetClick(this);
}

void TfmMain::sbARKPlusClick(QObject *)
{
    if (FlightRunning())
        return;
    WrapAndStep(seARK, RaiseRule);
    sbARKSetClick(this);
}

void TfmMain::sbARKMinusClick(QObject *)
{
    if (FlightRunning())
        return;
    WrapAndStep(seARK, LowerRule);
    sbARKSetClick(this);
}

void TfmMain::sbKZPlusClick(QObject *)
{
    if (FlightRunning())
        return;
    WrapAndStep(seKZ, RaiseRule);
    sbKZSetClick(this);
}

void TfmMain::sbKZMinusClick(QObject *)
{
    if (FlightRunning())
        return;
    WrapAndStep(seKZ, LowerRule);
    sbKZSetClick(this);
}

void TfmMain::sbZeroClick(QObject *)
{
    if (FlightRunning())
        return;
    seMK->SetValue(0);
    seARK->SetValue(0);
    seKZ->SetValue(0);
    LayerAngle[MK] = 0;
    LayerAngle[KZ] = 0;
    LayerAngle[ARK] = 0;
    DrawDial();
}
