// The vertical scale's journal steps as the last record's scale drew them: a live pass
// draws the same scale every time, and laying out its two dozen labels again cost more
// than the trace.
//
// Engine-internal: Axes.cpp fills and replays it; WaveData.cpp owns it.
#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <vector>

#include "raster/SceneJournal.h"
#include "wavelib/Engine.h"

// Everything the scale's steps follow from: the record's place and scale, the engine's
// colours and margins, and what the painter lays labels out with.
struct TScaleStepsKey {
    TRectI Rect, DeviceRect;
    uint32_t ScaleY = 0, ZeroY = 0;  // the floats' bits
    QString EdIzm;
    QChar Separator;
    double Ratio = 1;
    uint32_t Ruler = 0, Grid = 0, Mid = 0, Back = 0;
    int32_t MarginLeft = 0, Border = 0;
    QFont Font;
    int Hints = 0;
    bool Plain = false;  // no clipping, turn, opacity or blending other than over
    const QPaintDevice* Device = nullptr;
    int DeviceFormat = 0, DotsPerMeter = 0;
    friend bool operator==(const TScaleStepsKey&, const TScaleStepsKey&) = default;
};

struct TScaleSteps {
    bool Valid = false;
    TScaleStepsKey Key;
    std::vector<TSceneJournal::Step> Steps;
    bool Labelled = false;  // the scale set the labels' pen
};
