// SPDX-License-Identifier: MIT
// The start-up's last stretch in a browser: the event loop runs first, and what comes after the
// splash runs once the browser has presented the splash's frame.
#include "toolkit/application.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

/// Paints the splash once its window is exposed, asks for an update, and runs the start-up's
/// rest from the event loop when that update request comes: the browser delivers it with its
/// next animation frame, after the frame that shows the splash.
class TSplashWatch : public QObject
{
  public:
    TSplashWatch(QWidget *splash, std::function<void()> then)
        : splash(splash), then(std::move(then))
    {
        splash->windowHandle()->installEventFilter(this);
        if (splash->windowHandle()->isExposed())
            Paint();
    }

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !painted && splash->windowHandle()->isExposed())
            Paint();
        else if (event->type() == QEvent::UpdateRequest && painted) {
            splash->windowHandle()->removeEventFilter(this);
            QTimer::singleShot(0, splash, then);
            deleteLater();
        }
        return false;
    }

  private:
    void Paint()
    {
        painted = true;
        splash->repaint();
        splash->windowHandle()->requestUpdate();
    }

    QWidget *const splash;
    const std::function<void()> then;
    bool painted = false;
};

} // namespace

int ExecAfterSplash(QWidget *splash, const std::function<void()> &then)
{
    if (splash->windowHandle() == nullptr)
        QTimer::singleShot(0, splash, then);
    else
        new TSplashWatch(splash, then);
    return TApplication::exec();
}
