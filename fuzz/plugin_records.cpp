// Arbitrary bytes as a module's replies: the first 68 bytes are its exInfo reply, the
// next sizeof(TMDEMO) bytes the state record as the module hands it to hcGetState (its
// text fields holding any pointer at all), and the rest, split at NUL bytes, the texts of
// the main window's fields in code page 1251.
#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/support/Support.h"
#include "platform/Cp1251.h"
#include "plugins/Records.h"

namespace {

template <class Record>
Record Take(const uint8_t*& data, size_t& size)
{
    Record r;
    std::memset(&r, 0, sizeof r);
    const size_t n = std::min(size, sizeof r);
    if (n) std::memcpy(&r, data, n);
    data += n;
    size -= n;
    return r;
}

void CheckIdentity(const TModuleInfo& info)
{
    const auto name = OfferedName(info);
    fuzz::Check(!name || name->size() <= 64, "an offered name is at most 64 characters");
    fuzz::Check(!name || info.Version < 1.0f, "only versions below 1.0 are offered");
}

THostState StateFrom(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\0');
    const auto text = [&parts](int i) {
        return i < parts.size() ? cp1251::ToUnicode(parts[i]) : QString();
    };
    THostState s;
    s.State = 1;
    s.ChannelCount = 2;
    s.BandText = text(0);
    s.TimeText = text(1);
    s.InputText = text(2);
    s.ScaleYText = text(3);
    s.ScaleXText = text(4);
    s.SXText = text(5);
    s.SSText = text(6);
    s.Spec = parts.size() % 3;
    return s;
}

void CheckText(TW5Str field, const QString& expected)
{
    const QByteArray bytes = cp1251::FromUnicode(expected);
    fuzz::Check(w5rt_StrLength(field) == bytes.size(), "a text field has the control's length");
    fuzz::Check(!field || std::memcmp(field, bytes.constData(), static_cast<size_t>(bytes.size())) == 0,
                "a text field holds the control's text");
}

void CheckRecord(TMDEMO record, const THostState& state)
{
    FillRecord(record, state);
    FillRecord(record, state);  // the second fill releases what the first one made
    const struct { TW5Str* Field; const QString* Text; } texts[] = {
        {&record.BandText, &state.BandText},     {&record.InputText, &state.InputText},
        {&record.TimeText, &state.TimeText},     {&record.ScaleYText, &state.ScaleYText},
        {&record.ScaleXText, &state.ScaleXText}, {&record.SXText, &state.SXText},
        {&record.SSText, &state.SSText}};
    for (const auto& t : texts) {
        CheckText(*t.Field, *t.Text);
        fuzz::Check(!*t.Field || w5rt_StrRefCount(*t.Field) == 1, "a refill leaves one reference");
        w5rt_StrRelease(t.Field);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckIdentity(Take<TModuleInfo>(data, size));
    const TMDEMO record = Take<TMDEMO>(data, size);
    CheckRecord(record, StateFrom(data, size));
    return 0;
}
