// SPDX-License-Identifier: MIT
// The two fonts of the control panel: the design's own Windows fonts where they are installed,
// else installed stand-ins.
//
// Play's bold widths come closest of the Cyrillic sans faces on Debian to the label widths laid
// out for Comic Sans MS (within 3 px on every label); Liberation Sans has Arial's metrics, which
// is what MS Sans Serif's TrueType successor has too (6 px digits at this size). Linux systems
// take the stand-ins from their font packages. The Windows build carries them in the program, as
// their licence (SIL Open Font License) allows, and adds them only where the design's fonts are
// missing, as under Wine; so does the browser build, which sees no font of the system's.
#include "toolkit/widgets/fonts.h"

#if defined(Q_OS_WIN) || defined(Q_OS_WASM)
#include <QFontDatabase>

QString ChooseFamily(const QStringList &installed, const QString &design, const QString &standIn)
{
    return installed.contains(design, Qt::CaseInsensitive) ? design : standIn;
}

namespace {

/// ChooseFamily among the system's fonts; a stand-in is first added from the program's file.
QString InstalledOrStandIn(const QString &design, const QString &standIn, const QString &file)
{
    const QString family = ChooseFamily(QFontDatabase::families(), design, standIn);
    if (family == standIn)
        QFontDatabase::addApplicationFont(file);
    return family;
}

} // namespace

QString PanelFontFamily()
{
    static const QString family = InstalledOrStandIn(PanelDesignFamily, PanelStandInFamily,
                                                     QStringLiteral(":/fonts/Play-Bold.ttf"));
    return family;
}

QString FieldFontFamily()
{
    static const QString family =
        InstalledOrStandIn(FieldDesignFamily, FieldStandInFamily,
                           QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
    return family;
}
#else
QString PanelFontFamily()
{
    return PanelStandInFamily;
}

QString FieldFontFamily()
{
    return FieldStandInFamily;
}
#endif

QFont PanelFont()
{
    QFont font(PanelFontFamily());
    // A pixel size is the em height, which is the character height without internal leading.
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

QFont FieldFont()
{
    QFont font(FieldFontFamily());
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    return font;
}
