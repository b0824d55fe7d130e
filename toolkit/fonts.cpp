// SPDX-License-Identifier: MIT
// The two fonts of the control panel, as installed stand-ins for the original Windows fonts.
//
// Play's bold widths come closest of the Cyrillic sans faces on Debian to the label widths laid
// out for Comic Sans MS (within 3 px on every label); Liberation Sans has Arial's metrics, which
// is what MS Sans Serif's TrueType successor has too (6 px digits at this size).
#include "toolkit/fonts.h"

QFont PanelFont()
{
    QFont font(PanelFontFamily);
    // A pixel size is the em height, which is the character height without internal leading.
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

QFont FieldFont()
{
    QFont font(FieldFontFamily);
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    return font;
}
