// SPDX-License-Identifier: MIT
// The start-up sequence: the splash, the main window, the event loop.
#include "app/startup.h"

#include "app/aboutform.h"
#include "app/mainform.h"
#include "toolkit/widgets/application.h"

#include <QIcon>
#include <QStyleFactory>

#include <memory>

// Sets up the application, shows the About window as the splash and hands ExecAfterSplash a
// callback that builds the main window before hiding the splash.
int RunProgram()
{
    TApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    TApplication::setWindowIcon(QIcon(QStringLiteral(":/mainicon.ico")));
    // Ending the program is left to TfmMain's EndProgram close action.
    TApplication::setQuitOnLastWindowClosed(false);

    const std::unique_ptr<TfmAbout> about(fmAbout = new TfmAbout);
    fmAbout->Show();

    return ExecAfterSplash(fmAbout, [] {
        std::unique_ptr<QWidget> main(new TfmMain);
        fmAbout->hide();
        fmMain->Show();
        return main;
    });
}
