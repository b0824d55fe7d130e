// SPDX-License-Identifier: MIT
// TForm's share that differs by system, in the browser: the frame that Qt's wasm platform draws
// round the window in the page, which its own move places.
#include "toolkit/widgets/form.h"

#include <QWindow>

QMargins TForm::SystemFrame() const
{
    return windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
}

void TForm::PlaceOuter()
{
    // Qt's move places the frame that it draws itself in the page.
    outerPlace.reset();
}
