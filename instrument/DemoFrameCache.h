// The demo instrument's recorded frames kept as they were read. The cycle plays the same
// ten frames of each channel back forty times a second; reading, checking and copying a
// frame's file each time costs more than drawing it.
//
// May include: the standard library, Qt Core, platform/, instrument/Demo.h.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "instrument/Demo.h"
#include "platform/FileStamp.h"

class TDemoFrameCache {
public:
    // ReadDemoFrame of `path` into `buf`; while the file keeps the stamp it had when it
    // was read, its samples come from memory. What is not a readable regular file is
    // handed to ReadDemoFrame every time, as are files that changed while being read.
    bool Read(const QString& path, std::unique_ptr<TDemoBuf>& buf);
    // How many times a frame's file was read; the rest came from memory.
    int64_t FilesRead() const { return filesRead_; }

private:
    struct Frame {
        std::filesystem::path Native;
        TFileStamp Stamp;
        std::vector<float> Data;
        float Rate = 0;
    };
    bool ReadFile(const QString& path, std::unique_ptr<TDemoBuf>& buf);

    QHash<QString, Frame> frames_;
    int64_t filesRead_ = 0;
};
