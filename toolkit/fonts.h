// SPDX-License-Identifier: MIT
// The two fonts of the control panel, as installed stand-ins for the original Windows fonts.
#pragma once

#include <QFont>
#include <QString>

/// Family standing in for "Comic Sans MS" (Debian package fonts-play).
inline const QString PanelFontFamily = QStringLiteral("Play");
/// Family standing in for "MS Sans Serif" (Debian package fonts-liberation2).
inline const QString FieldFontFamily = QStringLiteral("Liberation Sans");

/// Captions, labels and buttons: 13 px character height without internal leading, bold.
QFont PanelFont();
/// Text of the numeric fields: 11 px character height without internal leading, normal weight.
QFont FieldFont();
