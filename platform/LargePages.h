// Buffers that the processor maps with large pages where the system allows it.
#pragma once

#include <QImage>

// A bitmap of w × h in `format` whose pixels lie in memory offered to be mapped with
// 2 MiB pages. A bitmap that is redrawn whole many times a second is otherwise mapped by
// hundreds of 4 KiB pages, and after the program has slept between two redraws the
// translation of each page is gone again: refilling it then costs about twice as much.
// A small bitmap, or a system without large pages, gets an ordinary one.
QImage LargePageImage(int w, int h, QImage::Format format);
