// SPDX-License-Identifier: MIT
// Unit About: the borderless title picture, shown as the splash and as the About window.
#pragma once

#include "toolkit/widgets/form.h"

class TImageControl;
class TJpegImage;

class TfmAbout : public TForm
{
    Q_OBJECT
  public:
    TfmAbout();
    ~TfmAbout() override;

    /// Makes the window visible and brings it to the front; centres it at its first showing.
    void Show();

    TImageControl *imAbout;

    void imAboutClick(QObject *Sender);

  private:
    TJpegImage *picture;
    bool placed = false;
};

extern TfmAbout *fmAbout;
