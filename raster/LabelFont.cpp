#include "raster/LabelFont.h"

#include <QFontDatabase>
#include <QStringList>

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
