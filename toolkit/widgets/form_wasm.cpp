// SPDX-License-Identifier: MIT
// TForm's share that differs by system, in the browser: the frame that Qt's wasm platform draws
// round the window in the page.
#include "toolkit/widgets/form.h"

#include <QWindow>

QMargins TForm::SystemFrame() const
{
    return windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
}
