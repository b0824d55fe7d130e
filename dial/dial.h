// SPDX-License-Identifier: MIT
// The dial's state (images, layer angles, centre), its loading, and DrawDial.
#pragma once

#include "toolkit/images/image.h"

#include <cstdint>

class TCanvas;

enum TLayerIndex { MK = 0, KZ = 1, ARK = 2 };

struct TDialLayer
{
    TImage Source; ///< the layer's file as loaded; only read
    TImage Turned; ///< a second load of the file, overwritten when the layer is turned
};

extern TImage Background; ///< "Fon.bmp"; never written
extern TImage Scene;      ///< the background with the turned layers, copied onto the window
extern TDialLayer Layers[3];
extern float LayerAngle[3]; ///< radians at which each layer is to be shown
extern float DrawnAngle[3]; ///< radians at which each layer's Turned image was last computed
extern int32_t CenterX;     ///< column of the centre of rotation in a layer image
extern int32_t CenterY;     ///< row of the centre of rotation in a layer image

/// The canvas that DrawDial draws Scene onto at (SceneLeft, SceneTop); set by the main window.
extern TCanvas *DialCanvas;

/// Where Scene stands on the client area of DialCanvas's window.
constexpr int SceneLeft = 8, SceneTop = 8;
/// Where the layers stand in Scene.
constexpr int LayerLeft = 40, LayerTop = 40;

/// Puts the whole state back as before the first load: no images, angles and centre 0.
void ResetDial();

/// Loads "Fon.bmp", "MK.bmp", "KZ.bmp" and "ARK.bmp" from the working directory and puts
/// the angles at rest; throws EError at the first file that cannot be loaded, leaving
/// the files before it loaded and the rest empty.
void LoadDialLayers();

/// Turns the layers whose angle changed, composes Scene and draws it onto DialCanvas,
/// letting pending events run after every turned row and once at the end.
void DrawDial();
