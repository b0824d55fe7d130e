// SPDX-License-Identifier: MIT
// The start-up's last stretch on a desktop, where the splash stands on the screen at once.
#include "toolkit/widgets/application.h"

#include <QWidget>

int ExecAfterSplash(QWidget *splash, const std::function<std::unique_ptr<QWidget>()> &makeMain)
{
    PaintAtOnce(splash);
    const std::unique_ptr<QWidget> main = makeMain();
    return TApplication::exec();
}
