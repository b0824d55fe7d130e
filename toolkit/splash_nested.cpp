// SPDX-License-Identifier: MIT
// The start-up's last stretch on a desktop, where the splash stands on the screen at once.
#include "toolkit/application.h"

int ExecAfterSplash(QWidget *splash, const std::function<void()> &then)
{
    PaintAtOnce(splash);
    then();
    return TApplication::exec();
}
