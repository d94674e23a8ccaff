// The name the save dialog proposes.
#pragma once

#include <QString>

// The identification up to its second comma, the vertical scale and the horizontal
// scale, separated by blanks: "A,B 1 В 20 мс". Path separators become "_": the
// proposal names a file in the dialog's folder.
QString ProposedFileName(const QString& idText, const QString& scale, const QString& span);
