// TGroupBox: a captioned frame that paints its own button-face background and keeps its clicks.
#include "groupbox.h"

#include <QMouseEvent>

TGroupBox::TGroupBox(QWidget *parent) : TGroupBox(QString(), parent) {}

TGroupBox::TGroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    setAutoFillBackground(true);
}

void TGroupBox::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TGroupBox::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void TGroupBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}
