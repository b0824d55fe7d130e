// SPDX-License-Identifier: MIT
// The start-up's last stretch in a browser: the event loop runs first, and what comes after the
// splash runs once the browser has presented the splash's frame. The loop's start never returns
// (the browser's runtime abandons the caller's stack), so nothing here lives on that stack.
#include "toolkit/widgets/application.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

/// Paints the splash once its window is exposed, asks for an update, and makes the main window
/// from the event loop when that update request comes: the browser delivers it with its next
/// animation frame, after the frame that shows the splash. After two seconds it waits no longer,
/// as on the desktop. It holds the main window for the rest of the page's life.
class TSplashWatch : public QObject
{
  public:
    TSplashWatch(QWidget *splash, std::function<std::unique_ptr<QWidget>()> makeMain)
        : splash(splash), makeMain(std::move(makeMain))
    {
        constexpr int LimitMs = 2000;
        QTimer::singleShot(LimitMs, this, [this] { MakeMain(); });
        if (splash->windowHandle() == nullptr) {
            QTimer::singleShot(0, this, [this] { MakeMain(); });
            return;
        }
        splash->windowHandle()->installEventFilter(this);
        if (splash->windowHandle()->isExposed())
            Paint();
    }

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !painted && splash->windowHandle()->isExposed())
            Paint();
        else if (event->type() == QEvent::UpdateRequest && painted)
            QTimer::singleShot(0, this, [this] { MakeMain(); });
        return false;
    }

  private:
    void Paint()
    {
        painted = true;
        splash->repaint();
        splash->windowHandle()->requestUpdate();
    }

    void MakeMain()
    {
        if (main)
            return;
        if (splash->windowHandle() != nullptr)
            splash->windowHandle()->removeEventFilter(this);
        main = makeMain();
    }

    QWidget *const splash;
    const std::function<std::unique_ptr<QWidget>()> makeMain;
    bool painted = false;
    std::unique_ptr<QWidget> main;
};

} // namespace

int ExecAfterSplash(QWidget *splash, const std::function<std::unique_ptr<QWidget>()> &makeMain)
{
    new TSplashWatch(splash, makeMain);
    return TApplication::exec();
}
