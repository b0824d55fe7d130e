// What the program takes from its application object: the default title and the error box.
#include "toolkit/application.h"

#include "toolkit/error.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>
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
    const QString stem = name.left(name.indexOf(QLatin1Char('.')));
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

void PaintAtOnce(QWidget *window)
{
    const QDeadlineTimer limit(2000);
    while (window->windowHandle() != nullptr && !window->windowHandle()->isExposed() &&
           !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    window->repaint();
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
