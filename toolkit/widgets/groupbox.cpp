// SPDX-License-Identifier: MIT
// TGroupBox: a captioned frame that paints its own button-face background and keeps its clicks.
#include "toolkit/widgets/groupbox.h"

#include "toolkit/widgets/keepclicks.h"

TGroupBox::TGroupBox(QWidget *parent) : TGroupBox(QString(), parent) {}

TGroupBox::TGroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    setAutoFillBackground(true);
    KeepClicks(this);
}
