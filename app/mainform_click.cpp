// SPDX-License-Identifier: MIT
// Setting a quantity by a click on the dial.
#include "app/mainform.h"

#include "dial/dial.h"
#include "interaction/clicksetting.h"
#include "toolkit/widgets/radiogroup.h"
#include "toolkit/widgets/spinedit.h"

// Turns a mouse release into a setting: the point's angle about the dial's centre goes into the
// field that rgSet selects, and that field's own set handler then applies it.
void TfmMain::FormMouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    // X and Y become offsets from the dial's centre before the angle is taken.
    const long double d =
        ClickDegrees(X - CenterX - SceneLeft - LayerLeft, Y - CenterY - SceneTop - LayerTop);
    switch (rgSet->ItemIndex()) {
    case 0:
        seARK->SetValue(ClickKUR(d));
        sbARKSetClick(this);
        break;
    case 1:
        seKZ->SetValue(ClickZMPU(seMK->Value(), d));
        sbKZSetClick(this);
        break;
    case 2:
        seMK->SetValue(ClickMK(d));
        sbMKSetClick(this);
        break;
    default:
        break;
    }
}
