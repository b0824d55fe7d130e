// The program's entry: the splash, the main window and the event loop.
#include "aboutform.h"
#include "application.h"
#include "mainform.h"

#include <QIcon>
#include <QStyleFactory>

#include <memory>

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    TApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    TApplication::setWindowIcon(QIcon(QStringLiteral(":/mainicon.ico")));
    TApplication::setQuitOnLastWindowClosed(false);

    const std::unique_ptr<TfmAbout> about(fmAbout = new TfmAbout);
    fmAbout->Show();
    PaintAtOnce(fmAbout);

    const std::unique_ptr<TfmMain> main(new TfmMain);
    fmAbout->hide();
    fmMain->show();
    return TApplication::exec();
}
