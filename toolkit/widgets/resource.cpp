// SPDX-License-Identifier: MIT
// The resources compiled into the program: the pictures of the windows and the buttons.
#include "toolkit/widgets/resource.h"

#include "toolkit/images/error.h"

#include <QFile>

QByteArray ReadResource(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw EError(QStringLiteral("Resource %1 not found").arg(name));
    return file.readAll();
}
