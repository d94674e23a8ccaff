// The main window's state besides its components, with its initial values.
// Every subsystem of the window reads or changes it; the names are the same everywhere.
#pragma once

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "acquisition/SpectrumDbm.h"
#include "instrument/Demo.h"
#include "instrument/DemoFrameCache.h"
#include "instrument/DemoFramePaths.h"
#include "instrument/Driver.h"
#include "wavelib/Engine.h"

inline constexpr int kMaxKan = 4;

struct TOscState {
    static constexpr int32_t nKan = 2;     // channels of this configuration
    int32_t SelKan = -1;                   // selected channel index, -1 when none
    uint8_t KanOn[8] = {};                 // enabled flags; channels 1..4 by index 0..3

    std::array<TSignal*, kMaxKan> SigT{};  // time records (borrowed from the engine)
    std::array<TSignal*, kMaxKan> SigF{};  // spectrum records
    TSignal* SigFFT = nullptr;             // work record of the computer spectrum
    TSignal* CurSig = nullptr;             // record the controls and readouts act on
    std::array<TSignal*, kMaxKan>* CurList = nullptr;  // &SigT or &SigF
    std::array<TSignal*, kMaxKan> MemT{};  // math memories
    std::array<TSignal*, kMaxKan> MemF{};

    int32_t SpecMode = 0;
    double Fs = 0;
    int32_t nPoints = 0;
    int32_t nFFT = 0;
    int32_t nFFTLog2 = 0;
    int32_t MaxFFTLog2 = kMaxFftLog2;
    int32_t FFTPad = 0;
    int32_t nCopy = 0;
    int32_t MathCount = 1;
    int32_t MathMode = -1;
    bool MathReset = false;
    bool Rescale = false;
    bool Connected = false;
    bool Active = false;
    bool FirstInit = false;
    bool MouseZoomed = false;
    std::atomic<bool> SaveBusy{false};
    std::atomic<bool> LoadBusy{false};
    double LastCycleMs = 0;

    int32_t DemoFrame = -1;
    std::array<std::unique_ptr<TDemoBuf>, 2> DemoBuf;
    TDemoFrameCache DemoCache;             // the frames played back, as last read
    TDemoFramePaths DemoPaths;             // their file names

    std::array<uint32_t, kMaxKan> KanColor{0xFFFFD700, 0xFF7CFC00, 0xFFFF7F50, 0xFF87CEFA};
    std::array<float, kMaxKan> RangeF{100.0f, 100.0f, 100.0f, 100.0f};
    std::array<double, kMaxKan> ScaleV{0.1, 0.1, 0.1, 0.1};
    std::array<QString, kMaxKan> DynY{"20 мВ", "20 мВ", "20 мВ", "20 мВ"};
    std::array<QString, kMaxKan> DynF{"100 дБм", "100 дБм", "100 дБм", "100 дБм"};
    QString LastScaleT;
    QString LastScaleF;
    std::array<std::vector<float>, kMaxKan> AfcCurve;

    int32_t OldImgW = 0;
    int32_t OldImgH = 0;

    // Remembered at the last successful initialisation of the instrument.
    QString LastIPText;
    int32_t LastIface = -1;
    QString LastCaption;
    bool LastDemo = true;
    // The instrument Старт last initialised: the demo, or one over a link or socket.
    bool UseDemo = true;
    // The last frame the instrument delivered for each channel.
    std::array<std::unique_ptr<TDemoBuf>, kMaxKan> InstBuf;

    // The pointer over the plot: the last press's button, and the x value (truncated, in
    // hertz for a spectrum) and column of the last left-button press.
    Qt::MouseButton LastButton = Qt::NoButton;
    int64_t MarkerHz = 0;
    int64_t MarkerCol = 0;

    TDrvRPU Drv;
    std::unique_ptr<TWaveData> WaveData;   // the display engine, created in FormShow
};
