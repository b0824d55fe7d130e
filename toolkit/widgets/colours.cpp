// SPDX-License-Identifier: MIT
// The light face the windows are drawn in.
#include "toolkit/widgets/colours.h"

#include <QStyle>
#include <QStyleFactory>

#include <memory>

QPalette DesignPalette()
{
    static const QPalette palette = [] {
        // Fusion's standard palette is the one Qt uses where the desktop sets none.
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette light = fusion->standardPalette();
        // Setting every brush marks every role as the palette's own, not inherited.
        for (int group = 0; group < QPalette::NColorGroups; ++group)
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = QPalette::ColorGroup(group);
                const auto r = QPalette::ColorRole(role);
                if (r != QPalette::NoRole)
                    light.setBrush(g, r, light.brush(g, r));
            }
        return light;
    }();
    return palette;
}
