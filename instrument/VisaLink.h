// T_VISALINK: the connection to a real instrument through a VISA library.
//
// The library is loaded at run time by name, once per process, and shared by every
// open link through a reference count. Every VISA status passes CheckErr, which keeps
// the link's error state and message and publishes them to the driver.
//
// May include: the standard library, Qt Core, platform/.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "instrument/VisaApi.h"

class T_VISALINK {
public:
    ViSession Vi = 0;                     // the instrument's handle; 0 when not open
    ViSession ViRM = 0;                   // the default resource manager's handle
    bool Opened = false;                  // both handles open, library reference taken
    QByteArray ResName;                   // the VISA resource string
    QByteArray ErrMsg;                    // message of the last error (code page 1251)
    int32_t ErrState = 0;                 // 0 no error yet, -1 after the first, -2 later
    int32_t* StatusSink = nullptr;        // receives ErrState
    const char** ErrTextSink = nullptr;   // receives ErrMsg

    T_VISALINK() = default;
    ~T_VISALINK();
    T_VISALINK(const T_VISALINK&) = delete;
    T_VISALINK& operator=(const T_VISALINK&) = delete;

    // Loads the library when no link holds it, opens the resource manager and the
    // resource. On failure the error goes through CheckErr and the link stays closed.
    bool Open(const QByteArray& resource, int32_t* statusSink, const char** errTextSink);

    QByteArray StatusText(ViSession handle, ViStatus status) const;
    bool CheckErr(ViStatus status, const QString& context);
    bool PutCmd(const QByteArray& command);
    // Bytes read, -4 when the command could not be written, -7 when the read failed.
    int32_t GetBuf(const QByteArray& command, char* buffer, int32_t size, int pauseMs);
    // The reply; "" after a failed write or an error reply, "Visa_Error" after a failed read.
    QByteArray PutGet(const QByteArray& command, int32_t size);

    // The library's file: "libvisa.so" on Linux, "visa32.dll" on Windows. Tests point it
    // at a library of their own.
    static void SetLibraryName(const QString& name);
    static QString LibraryName();
    static bool LibraryLoaded();
    static int32_t LibraryRefs();
    // True when the library can be loaded with all its entry points (it stays loaded
    // only while a link holds it).
    static bool LibraryAvailable();

private:
    void Publish();
};
