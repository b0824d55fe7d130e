// SPDX-License-Identifier: MIT
// Controls that keep the clicks made on them, as the window's own controls do.
#pragma once

class QWidget;

/// Makes control take every mouse press, release and double click on it, so that none
/// passes on to the window behind it.
void KeepClicks(QWidget *control);
