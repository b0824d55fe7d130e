// SPDX-License-Identifier: MIT
// Reading Windows bitmap files into TImage, with the error texts the user sees.
#pragma once

#include "toolkit/images/image.h"

#include <QByteArray>
#include <QString>

/// Decodes a whole bitmap file held in memory; throws EError with the reader's message, and
/// std::bad_alloc when the decoded image cannot be allocated.
TImage DecodeBitmap(const QByteArray &data);

/// Loads a bitmap file, a relative name taken against the working directory, reading only the
/// bytes its headers announce; throws EError, or std::bad_alloc as DecodeBitmap does. Only a
/// regular file is read, and the opening never waits.
TImage LoadBitmapFile(const QString &fileName);
