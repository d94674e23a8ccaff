// Two small sets, "old" and "new", written with the program's own set writer; shared by
// the kill test's child program and the tests that read what it left.
#pragma once

#include <QString>
#include <vector>

#include "files/SetFiles.h"
#include "platform/IniFile.h"

// Channel i of set `tag` (1 or 2): a length and samples that tell the sets apart.
inline std::vector<float> SetSamples(int tag, int i)
{
    std::vector<float> v(size_t(1000 * tag + 10 * i));
    for (size_t k = 0; k < v.size(); ++k) v[k] = float(tag * 100 + i) + float(k) * 1e-3f;
    return v;
}

inline QStringList WriteTestSet(const QString& path, int tag)
{
    TWaveData engine;
    std::vector<TSetChannel> channels;
    for (int i = 0; i < 2; ++i) {
        const std::vector<float> v = SetSamples(tag, i);
        TSignal* sig = engine.AddSignal(int32_t(v.size()));
        std::copy(v.begin(), v.end(), sig->Data);
        sig->SampleRate = 1000;
        channels.push_back({i, TCompSignal{sig, nullptr}});
    }
    auto settings = [&](TIniFile& ini) {
        ini.WriteInteger("INIT", "Tag", tag);
        for (int i = 0; i < 2; ++i) ini.WriteBool("INIT", QString("CH%1On").arg(i), true);
        return true;
    };
    return SaveSet(engine, path, ".sigs", channels, settings, nullptr);
}
