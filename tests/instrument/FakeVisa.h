// The tests' own VISA library in place of the real one, for the life of the object.
#pragma once

#include <QFile>
#include <QString>

#include "instrument/VisaLink.h"

class UseFakeVisa {
public:
    explicit UseFakeVisa(const char* path = W5_FAKE_VISA) { T_VISALINK::SetLibraryName(path); }
    ~UseFakeVisa() { T_VISALINK::SetLibraryName(saved_); }

private:
    QString saved_ = T_VISALINK::LibraryName();
};

// True while the library file is mapped into this process.
inline bool Mapped(const char* path)
{
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QByteArray(path));
}
