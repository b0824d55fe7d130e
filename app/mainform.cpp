// SPDX-License-Identifier: MIT
// The main window itself: its creation, its fixed size, About and the end of the program.
#include "app/mainform.h"

#include "app/aboutform.h"
#include "dial/dial.h"
#include "toolkit/widgets/colours.h"
#include "toolkit/widgets/fonts.h"

TfmMain *fmMain;

TfmMain::TfmMain() : TForm(TBorderStyle::Single, TCloseAction::EndProgram)
{
    fmMain = this;
    DialCanvas = Canvas();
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
    DoCreate();
}

TfmMain::~TfmMain()
{
    if (DialCanvas == Canvas())
        DialCanvas = nullptr;
    if (fmMain == this)
        fmMain = nullptr;
}

void TfmMain::FormCreate(QObject *)
{
    LoadDialLayers();
    CentreOnPrimaryScreen(false);
}

void TfmMain::FormResize(QObject *)
{
    SetOuterSize(QSize(MainOuterWidth, MainOuterHeight),
                 QSize(DesignClientWidth, DesignClientHeight));
}

void TfmMain::sbAboutClick(QObject *)
{
    fmAbout->Show();
}

void TfmMain::sbExitClick(QObject *)
{
    close();
}
