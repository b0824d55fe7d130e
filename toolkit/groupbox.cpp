// TGroupBox: a captioned frame that paints its own button-face background.
#include "groupbox.h"

TGroupBox::TGroupBox(QWidget *parent) : TGroupBox(QString(), parent) {}

TGroupBox::TGroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    setAutoFillBackground(true);
}
