// The main window itself: its creation, fixed size, paints, mouse releases and closing.
#include "app/mainform.h"

#include "app/aboutform.h"
#include "dial/dial.h"
#include "toolkit/application.h"
#include "toolkit/error.h"
#include "toolkit/fonts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

TfmMain *fmMain;

namespace {
// A paint the system asked for runs FormPaint once the paint is over, since FormPaint
// redraws the dial and lets events run, neither of which may happen inside a paint.
bool FormPaintPending;
} // namespace

TfmMain::TfmMain()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint)
{
    fmMain = this;
    DialWindow = this;
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Демонстрация работы ВИЛОР-3"));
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
    const QSize screen = QGuiApplication::primaryScreen()->size();
    move(CentredOnScreen(screen.width(), MainOuterWidth, false),
         CentredOnScreen(screen.height(), MainOuterHeight, false));
}

void TfmMain::FormResize(QObject *)
{
    // The frame's share of the outer size is known once the window manager has framed the
    // window; until then it counts as none.
    const QSize frame = frameGeometry().size() - size();
    const int width = MainOuterWidth - frame.width(), height = MainOuterHeight - frame.height();
    if (minimumWidth() != width || maximumWidth() != width)
        setFixedWidth(width);
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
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

void TfmMain::resizeEvent(QResizeEvent *)
{
    FormResize(this);
}

void TfmMain::showEvent(QShowEvent *)
{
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
