// The main window itself: its creation, fixed size, paints, mouse releases and closing.
#include "app/mainform.h"

#include "app/aboutform.h"
#include "dial/dial.h"
#include "toolkit/application.h"
#include "toolkit/colours.h"
#include "toolkit/error.h"
#include "toolkit/fonts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>

#include <algorithm>

TfmMain *fmMain;

namespace {
// A paint the system asked for runs FormPaint once the paint is over, since FormPaint
// redraws the dial and lets events run, neither of which may happen inside a paint.
bool FormPaintPending;

TSnapBack SnapBack;

constexpr Qt::WindowStates ImposedStates = Qt::WindowMaximized | Qt::WindowFullScreen;
} // namespace

QSize MainClientSize(const QSize &frame)
{
    return {std::max(MainOuterWidth - frame.width(), DesignClientWidth),
            std::max(MainOuterHeight - frame.height(), DesignClientHeight)};
}

bool SnapBackDue(TSnapBack &note, const QSize &now, const QSize &fixed)
{
    if (now == fixed) {
        note = {};
        return true;
    }
    if (now != note.Imposed)
        note = {now, 0};
    if (note.Attempts == SnapBackAttempts)
        return false;
    ++note.Attempts;
    return true;
}

TfmMain::TfmMain()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint)
{
    fmMain = this;
    DialWindow = this;
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Демонстрация работы ВИЛОР-3"));
    // Set before the controls are made, so that they take the light face from the window.
    setPalette(DesignPalette());
    setAutoFillBackground(true);
    setFont(FieldFont());
    move(238, 150);
    resize(MainOuterWidth, MainOuterHeight);
    CreatePanel();
    WireEvents();

    // An error in the creation handler ends it and is shown; the window is created all the same.
    try {
        FormCreate(this);
    } catch (const std::exception &error) {
        ShowErrorBox(ErrorMessage(error));
    }
}

TfmMain::~TfmMain()
{
    if (DialWindow == this)
        DialWindow = nullptr;
    if (fmMain == this)
        fmMain = nullptr;
}

void TfmMain::FormCreate(QObject *)
{
    LoadDialLayers();
    move(CentredOnPrimaryScreen(QSize(MainOuterWidth, MainOuterHeight), false));
}

void TfmMain::FormResize(QObject *)
{
    // 1. A maximised or full-screen window is first put back (changeEvent); the window system
    //    restores its size with that.
    if (windowState() & ImposedStates)
        return;
    // 2. The frame's share of the outer size is known once the window manager has framed the
    //    window; until then it counts as none. Asked of the window itself, which reads it
    //    afresh once the window manager has changed it.
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const QSize client =
        MainClientSize(QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    // 3. The size is fixed, and asked back where another was imposed, a few times at most.
    if (SnapBackDue(SnapBack, size(), client)) {
        setFixedSize(client);
        // setFixedSize resizes only where the hints change.
        resize(client);
    }
}

void TfmMain::sbAboutClick(QObject *)
{
    fmAbout->Show();
}

void TfmMain::sbExitClick(QObject *)
{
    close();
}

void TfmMain::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(SceneLeft, SceneTop, Scene.Image());
    if (!SceneCopyRunning() && !FormPaintPending) {
        FormPaintPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FormPaintPending = false;
                FormPaint(this);
            },
            Qt::QueuedConnection);
    }
}

void TfmMain::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    FormMouseUp(this, event->button(), event->modifiers(), at.x(), at.y());
}

void TfmMain::resizeEvent(QResizeEvent *event)
{
    // Only the window system's resizes: one the handler asks for itself may be answered first
    // by Qt at the size asked, before the window system refuses it.
    if (event->spontaneous())
        FormResize(this);
}

void TfmMain::showEvent(QShowEvent *)
{
    // Qt's Wayland windows hold to their size hints even against the size that the compositor
    // gives a maximised or full-screen window, which the compositor takes for a protocol error.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        connect(windowHandle(), &QWindow::windowStateChanged, this, &TfmMain::WindowStateRequested,
                Qt::UniqueConnection);
    FormResize(this);
}

void TfmMain::moveEvent(QMoveEvent *)
{
    // The window manager's frame arrives as a move once the window is mapped.
    FormResize(this);
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    // The window stays until the main event loop has control again: a redraw or a flight
    // that is running finishes first.
    event->ignore();
    QCoreApplication::exit(0);
}

void TfmMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // The window never stays maximised or full screen. The undo waits until the state has been
    // drawn (a compositor takes up an undo only after that), and is asked of the window system
    // alone: the widget keeps the state until the window system reports it gone, and the
    // resize handler waits until then, and for the window system's own resize after it.
    if (windowState() & ImposedStates)
        QMetaObject::invokeMethod(this, &TfmMain::UndoImposedState, Qt::QueuedConnection);
}

void TfmMain::UndoImposedState()
{
    const Qt::WindowStates imposed = windowState() & ImposedStates;
    if (imposed)
        windowHandle()->setWindowStates(windowState() & ~imposed & ~Qt::WindowActive);
}

void TfmMain::WindowStateRequested(Qt::WindowState state)
{
    // The request is on its way; the resize handler fixes the size again once it is undone.
    if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}
