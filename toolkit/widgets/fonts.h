// SPDX-License-Identifier: MIT
// The two fonts of the control panel: the design's own Windows fonts where they are installed,
// else installed stand-ins.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

/// The design's panel font, and the family standing in for it (Debian package fonts-play).
inline const QString PanelDesignFamily = QStringLiteral("Comic Sans MS");
inline const QString PanelStandInFamily = QStringLiteral("Play");
/// The design's field font, and the family standing in for it (Debian package fonts-liberation2).
inline const QString FieldDesignFamily = QStringLiteral("MS Sans Serif");
inline const QString FieldStandInFamily = QStringLiteral("Liberation Sans");

/// The family that the panel's captions, labels and buttons are drawn in: on Windows the design's
/// where it is installed, else the stand-in.
QString PanelFontFamily();
/// The family of the numeric fields, chosen the same way.
QString FieldFontFamily();

#if defined(Q_OS_WIN) || defined(Q_OS_WASM)
/// design if installed (the system's families, in any case) holds it, else standIn.
QString ChooseFamily(const QStringList &installed, const QString &design, const QString &standIn);
#endif

/// Captions, labels and buttons: 13 px character height without internal leading, bold.
QFont PanelFont();
/// Text of the numeric fields: 11 px character height without internal leading, normal weight.
QFont FieldFont();
