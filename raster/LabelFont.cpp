/*
 * Builds the scale label font from a file and shares it: the base size is made once, on first use,
 * and other ratios are derived from that copy, with the latest kept.
 */
#include "raster/LabelFont.h"

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>
#include <cmath>

QFont LoadLabelFont(const QString& file)
{
    QFont font;
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (!families.isEmpty()) font = QFont(families.first());
    font.setPixelSize(kLabelPixelSize);
    return font;
}

const QFont& LabelFont()
{
    static const QFont font = LoadLabelFont(QString::fromLatin1(kLabelFontFile));
    return font;
}

QFont LabelFont(double ratio)
{
    if (ratio == 1) return LabelFont();
    // One font kept for the last ratio: a font made anew resolves its face again.
    static double keptRatio = 0;
    static QFont kept;
    if (ratio != keptRatio) {
        kept = LabelFont();
        // Rounds to whole pixels, 1.25 giving 13 from 12.5; the minimum of 1 keeps tiny ratios
        // valid for Qt.
        kept.setPixelSize(std::max(1, int(std::lround(kLabelPixelSize * ratio))));
        keptRatio = ratio;
    }
    return kept;
}
