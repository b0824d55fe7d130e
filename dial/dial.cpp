// SPDX-License-Identifier: MIT
// The dial's state (images, layer angles, centre), its loading, and DrawDial.
#include "dial/dial.h"

#include "dial/turning.h"
#include "toolkit/gui/canvas.h"
#include "toolkit/gui/pump.h"
#include "toolkit/images/bitmap.h"

#include <vector>

TImage Background;
TImage Scene;
TDialLayer Layers[3];
float LayerAngle[3];
float DrawnAngle[3];
int32_t CenterX;
int32_t CenterY;
TCanvas *DialCanvas;

namespace {

const char *const LayerFiles[3] = {"MK.bmp", "KZ.bmp", "ARK.bmp"};

// The angle each row of a Turned image was last computed at. A handler that runs inside a
// row's event pump may change the angle; the rows turned before then are done again once
// the layer is through, so that no layer is left showing two angles.
std::vector<float> RowAngle[3];

// The background's picture at the last redraw (its cache key). Outside the layers the scene is
// the background, so while that stays the same only the layers' part needs painting again.
qint64 DrawnBackground;

void TurnRows(int k, bool staleOnly)
{
    TDialLayer &layer = Layers[k];
    const int32_t h = layer.Source.Height();
    for (int32_t i = 0; i < h; ++i) {
        const float angle = LayerAngle[k];
        if (staleOnly && RowAngle[k][i] == angle)
            continue;
        TurnRow(layer.Source, layer.Turned, i, CenterX, CenterY, angle);
        RowAngle[k][i] = angle;
        TPump::ProcessPostedMessages();
    }
}

bool ShowsOneAngle(int k)
{
    for (const float a : RowAngle[k])
        if (a != LayerAngle[k])
            return false;
    return true;
}

void TurnLayer(int k)
{
    RowAngle[k].resize(static_cast<size_t>(Layers[k].Source.Height()), DrawnAngle[k]);
    TurnRows(k, false);
    while (!ShowsOneAngle(k))
        TurnRows(k, true);
}

} // namespace

void ResetDial()
{
    Background = TImage();
    Scene = TImage();
    for (int k = MK; k <= ARK; ++k) {
        Layers[k] = TDialLayer();
        RowAngle[k].clear();
        LayerAngle[k] = 0;
        DrawnAngle[k] = 0;
    }
    CenterX = 0;
    CenterY = 0;
    DrawnBackground = 0;
}

void LoadDialLayers()
{
    ResetDial();
    Background = LoadBitmapFile(QStringLiteral("Fon.bmp"));
    Scene = LoadBitmapFile(QStringLiteral("Fon.bmp"));
    for (int k = MK; k <= ARK; ++k)
        Layers[k].Source = LoadBitmapFile(QString::fromLatin1(LayerFiles[k]));
    for (int k = MK; k <= ARK; ++k)
        Layers[k].Turned = LoadBitmapFile(QString::fromLatin1(LayerFiles[k]));
    for (int k = MK; k <= ARK; ++k)
        Layers[k].Turned.SetTransparent(true);
    CenterX = Layers[MK].Source.Width() / 2;
    CenterY = Layers[MK].Source.Height() / 2;
}

void DrawDial()
{
    for (int k = MK; k <= ARK; ++k) {
        if (LayerAngle[k] != DrawnAngle[k])
            TurnLayer(k);
        DrawnAngle[k] = LayerAngle[k];
    }
    DrawInRows(Scene, {{0, 0, &Background},
                       {LayerLeft, LayerTop, &Layers[MK].Turned},
                       {LayerLeft, LayerTop, &Layers[KZ].Turned},
                       {LayerLeft, LayerTop, &Layers[ARK].Turned}});
    if (DialCanvas != nullptr) {
        QRect layers;
        for (int k = MK; k <= ARK; ++k)
            layers |=
                QRect(LayerLeft, LayerTop, Layers[k].Turned.Width(), Layers[k].Turned.Height());
        const qint64 background = Background.Image().cacheKey();
        DialCanvas->Draw(SceneLeft, SceneTop, Scene,
                         background == DrawnBackground ? layers : Scene.Image().rect());
        DrawnBackground = background;
    }
    TPump::ProcessMessages();
}
