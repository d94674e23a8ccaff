// A scene's recorded steps drawn into the plot image.
//
// May include: the standard library, Qt Core/Gui, raster/.
#pragma once

class QImage;
class QPainter;
class QRect;
class TSceneJournal;
class TTextStamps;

// Draws the journal's steps with p on image, changing only the pixels inside `within`.
void RenderScene(QPainter& p, QImage& image, TTextStamps& stamps, const TSceneJournal& journal,
                 const QRect& within);
