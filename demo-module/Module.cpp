// DEMO.w5: the demonstration module of extended functionality. Its Exec, and the state
// that lives from loading to unloading: the window, the state record, the host callback.
#include <QApplication>
#include <QPointer>
#include <cstring>

#include "demo-module/DemoWindow.h"
#include "plugins/w5plugin.h"

namespace {

// "Инфо-модуль (демо)" in code page 1251.
constexpr char kName[] = "\xc8\xed\xf4\xee\x2d\xec\xee\xe4\xf3\xeb\xfc\x20\x28\xe4\xe5\xec\xee\x29";
constexpr float kVersion = 0.1f;

// The record's text fields are released when the library is unloaded.
struct Record {
    TMDEMO Data{};
    ~Record()
    {
        for (TW5Str* field : {&Data.BandText, &Data.InputText, &Data.TimeText, &Data.ScaleYText,
                              &Data.ScaleXText, &Data.SXText, &Data.SSText})
            w5rt_StrRelease(field);
    }
};

Record record;
THostCallback callback = nullptr;
QPointer<TfrmDV> frmDV;

int32_t Info(TModuleInfo* info)
{
    std::memcpy(info->Name, kName, sizeof kName);
    info->Version = kVersion;
    return 1;
}

int32_t Close()
{
    if (frmDV) {
        frmDV->hide();
        delete frmDV.data();
    }
    frmDV = nullptr;
    return 1;
}

int32_t Show(const TModuleBounds* b)
{
    if (!frmDV) frmDV = new TfrmDV(callback, &record.Data);
    frmDV->move(b->Left, b->Top);
    frmDV->setFixedHeight(b->Height);
    frmDV->show();
    return 1;
}

// Before the window exists the host never asks; it is told zeros.
int32_t GetBounds(TModuleBounds* b)
{
    *b = TModuleBounds{};
    if (frmDV) *b = {frmDV->x(), frmDV->y(), frmDV->height(), frmDV->width()};
    return 1;
}

int32_t SetCallback(void* arg)
{
    callback = reinterpret_cast<THostCallback>(arg);
    if (frmDV) frmDV->SetCallback(callback);
    return 1;
}

int32_t Answer(int32_t code, void* arg)
{
    const bool needsRecord = code == exInfo || code == exShow || code == exGetBounds;
    if (needsRecord && !arg) return -1;
    switch (code) {
    case exInfo: return Info(static_cast<TModuleInfo*>(arg));
    case exIdle: return 1;
    case exClose: return Close();
    case exShow: return Show(static_cast<const TModuleBounds*>(arg));
    case exGetBounds: return GetBounds(static_cast<TModuleBounds*>(arg));
    case exSetCallback: return SetCallback(arg);
    default: return -1;
    }
}

} // namespace

// Nothing may unwind into the host through the C boundary.
W5_EXTERN_C W5_EXPORT int32_t W5_CALL Exec(int32_t code, void* arg)
{
    try {
        return Answer(code, arg);
    } catch (...) {
        return -1;
    }
}
