// SPDX-License-Identifier: MIT
// Controls that keep the clicks made on them, as the window's own controls do.
#include "toolkit/widgets/keepclicks.h"

#include <QEvent>
#include <QWidget>

namespace {

class TClickKeeper : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void KeepClicks(QWidget *control)
{
    // One keeper per control, owned by it, so it goes with the control.
    control->installEventFilter(new TClickKeeper(control));
}
