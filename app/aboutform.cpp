// SPDX-License-Identifier: MIT
// Unit About: the borderless title picture, shown as the splash and as the About window.
#include "app/aboutform.h"

#include "toolkit/widgets/application.h"
#include "toolkit/widgets/colours.h"
#include "toolkit/widgets/imagecontrol.h"
#include "toolkit/widgets/jpegimage.h"
#include "toolkit/widgets/resource.h"

TfmAbout *fmAbout;

TfmAbout::TfmAbout()
    : TForm(TBorderStyle::None),
      picture(new TJpegImage(ReadResource(QStringLiteral(":/about.jpg"))))
{
    setWindowTitle(ApplicationTitle());
    setPalette(DesignPalette());
    setAutoFillBackground(true);
    MoveOuter(QPoint(304, 254));
    imAbout = new TImageControl(picture, this);
    imAbout->setObjectName(QStringLiteral("imAbout"));
    imAbout->setAccessibleName(QStringLiteral("About"));
    OfferClickOnWindow(imAbout);
    imAbout->move(0, 0);
    SetClientSize(imAbout->size());
    connect(imAbout, &TImageControl::clicked, this, [this] { imAboutClick(imAbout); });
    DoCreate();
}

TfmAbout::~TfmAbout()
{
    if (fmAbout == this)
        fmAbout = nullptr;
    delete picture;
}

void TfmAbout::Show()
{
    if (!placed) {
        placed = true;
        // Where the window system places windows itself (Wayland), the request is ignored.
        CentreOnPrimaryScreen(true);
    }
    TForm::Show();
    raise();
    activateWindow();
}

void TfmAbout::imAboutClick(QObject *)
{
    close();
}
