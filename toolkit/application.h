// What the program takes from its application object: the default title and the error box.
#pragma once

#include <QApplication>
#include <QString>

/// The application object: an error raised by any handler it dispatches, EError or any other
/// standard exception (ErrorMessage), is shown in the standard error box, and the event loop
/// goes on.
class TApplication : public QApplication
{
  public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

/// The title derived from the program file: its name without folder and without anything
/// from its first full stop on, the first letter upper case and the others lower case.
QString DefaultTitle(const QString &programFile);

/// The application's title: DefaultTitle of the running program's file.
QString ApplicationTitle();

/// The position that centres a window of outer size `window` on a screen of size `screen`
/// along one axis: the difference divided by 2, truncating toward zero, set to 0 where it
/// comes out negative if clampNegative.
int CentredOnScreen(int screen /*< pixels */, int window /*< pixels */, bool clampNegative);

/// Paints a window that has just been shown, before the event loop runs: takes up the window
/// system's events that put it on the screen (input stays queued), then paints it.
void PaintAtOnce(QWidget *window);

/// The text of the error box: the message, with a full stop added when its last character
/// sorts after ".".
QString ErrorBoxText(const QString &message);

/// Shows the standard error box (error icon, one OK button) under the application's title, the
/// message as plain text.
void ShowErrorBox(const QString &message);
