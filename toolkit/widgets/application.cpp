// SPDX-License-Identifier: MIT
// What the program takes from its application object: the error box, the default title and the
// centring on a screen; the event pump it shares with what has no widgets (pump.h).
#include "toolkit/widgets/application.h"

#include "toolkit/images/error.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        // EError, a failed allocation or any other: the handler ends, the loop goes on.
        ShowErrorBox(ErrorMessage(error));
        return true;
    }
}

QString DefaultTitle(const QString &programFile)
{
    const QString name = QFileInfo(programFile).fileName();
    QString stem = name.left(name.indexOf(QLatin1Char('.')));
    if (stem.isEmpty())
        return stem;
    return stem.left(1).toUpper() + stem.mid(1).toLower();
}

QString ApplicationTitle()
{
    return DefaultTitle(QCoreApplication::applicationFilePath());
}

int CentredOnScreen(int screen, int window, bool clampNegative)
{
    const int pos = (screen - window) / 2;
    return clampNegative && pos < 0 ? 0 : pos;
}

QPoint CentredOn(const QRect &screen, const QSize &window, bool clampNegative)
{
    return screen.topLeft() +
           QPoint(CentredOnScreen(screen.width(), window.width(), clampNegative),
                  CentredOnScreen(screen.height(), window.height(), clampNegative));
}

QPoint CentredOnPrimaryScreen(const QSize &window, bool clampNegative)
{
    return CentredOn(QGuiApplication::primaryScreen()->geometry(), window, clampNegative);
}

namespace {

/// Notes the window's events of one type while it lives, and ends the event run that takes one
/// up. Qt's dispatchers send the posted events first and then wait for the window system's next
/// message, where the one awaited may have come among the posted events: on Windows the update
/// request's timer, on Wayland the compositor's frame callback. That run would sleep on until
/// some other message came, under Wine often the two seconds' limit.
class TWindowEvent : public QObject
{
  public:
    TWindowEvent(QWindow *window, QEvent::Type type) : window(window), type(type)
    {
        window->installEventFilter(this);
    }
    ~TWindowEvent() override { window->removeEventFilter(this); }
    TWindowEvent(const TWindowEvent &) = delete;
    TWindowEvent &operator=(const TWindowEvent &) = delete;

    bool Seen = false;

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type) {
            Seen = true;
            QAbstractEventDispatcher::instance()->interrupt();
        }
        return false;
    }

  private:
    QWindow *const window;
    const QEvent::Type type;
};

/// Takes up the window system's events, input excepted, until done() or two seconds have passed;
/// between events the process sleeps, a timer waking it at the limit.
template <class Done> void RunEventsUntil(Done done)
{
    constexpr int LimitMs = 2000;
    const QDeadlineTimer limit(LimitMs);
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(LimitMs);
    while (!done() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
}

} // namespace

void PaintAtOnce(QWidget *window)
{
    QWindow *const handle = window->windowHandle();
    if (handle == nullptr)
        return;
    // 1. The window system maps the window (on Wayland: configures the surface).
    {
        const TWindowEvent exposed(handle, QEvent::Expose);
        RunEventsUntil([handle] { return handle->isExposed(); });
    }
    // 2. The picture is painted and handed over.
    window->repaint();
    // 3. An update request is delivered only after the frame just handed over has been shown.
    const TWindowEvent presented(handle, QEvent::UpdateRequest);
    handle->requestUpdate();
    RunEventsUntil([&presented] { return presented.Seen; });
}

QString ErrorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowErrorBox(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(message),
                    QMessageBox::Ok);
    // The message is shown as it is, even when a file name in it looks like markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
