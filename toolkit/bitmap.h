// Reading Windows bitmap files into TImage, with the error texts the user sees.
#pragma once

#include "toolkit/image.h"

#include <QByteArray>
#include <QString>

/// Decodes a whole bitmap file held in memory; throws EError with the reader's message.
TImage DecodeBitmap(const QByteArray &data);

/// Loads a bitmap file, a relative name taken against the working directory; throws EError.
TImage LoadBitmapFile(const QString &fileName);
