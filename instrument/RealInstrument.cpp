// An instrument on the network or a bus in the window: its start-up and the first frame
// after a timebase change. The cycle asks it for the frames of every pass (Cycle.cpp).
#include "app/MainWindow.h"
#include "instrument/Connect.h"
#include "instrument/InstrumentFrames.h"

int TfrmOsc::InstrumentStart(const QString& resource)
{
    if (InstrumentInit(resource, Drv) < 0) return -1;
    ReadyChannels();
    // Lost while its channels were made ready (the first frame did not come).
    return Drv.HasLink() ? 1 : -1;
}

int TfrmOsc::InstrumentLoadFirst(int i)
{
    if (i < 0 || i >= nKan) return 0;
    InitSig(i, KanOn[i]);
    if (KanOn[i] == 0 || !Drv.HasLink()) return 0;
    const bool spectrum = SpecMode == 1;
    if (ReadInstrumentFrame(Drv, i + 1, spectrum, InstBuf[i]) < 0) {
        InstrumentLost();
        return -1;
    }
    nPoints = InstBuf[i]->Count;
    if (!spectrum) Fs = InstBuf[i]->Rate;
    btRunClick(nullptr);
    return 1;
}
