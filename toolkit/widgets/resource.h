// SPDX-License-Identifier: MIT
// The resources compiled into the program: the pictures of the windows and the buttons.
#pragma once

#include <QByteArray>
#include <QString>

/// The bytes of the resource `name` (":/about.jpg"); raises EError where the program holds no
/// such resource or it cannot be read.
QByteArray ReadResource(const QString &name);
