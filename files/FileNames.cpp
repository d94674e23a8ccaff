/*
 * Builds the proposed name from three texts; an identification with fewer than two commas is kept
 * whole.
 */
#include "files/FileNames.h"

QString ProposedFileName(const QString& idText, const QString& scale, const QString& span)
{
    const qsizetype first = idText.indexOf(',');
    const qsizetype second = first < 0 ? -1 : idText.indexOf(',', first + 1);
    QString name = (second < 0 ? idText : idText.left(second)) + ' ' + scale + ' ' + span;
    name.replace('/', '_').replace('\\', '_');
    return name;
}
