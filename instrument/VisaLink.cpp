/*
 * Opens an instrument through a VISA library loaded at run time, sends it commands and reads its
 * replies. The first open loads the library and fills a process-wide table of entry points. Each
 * opened link adds one to a shared count, and the destructor that brings it to zero frees the
 * library. The VISA statuses from opening, writing and reading go through CheckErr, which turns a
 * negative one into a message and hands it to the driver's sinks. Open has to succeed before
 * PutCmd, GetBuf or PutGet can reach an instrument.
 */
#include "instrument/VisaLink.h"

#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Library.h"

namespace {

#ifdef _WIN32
QString libraryName = QStringLiteral("visa32.dll");
#else
QString libraryName = QStringLiteral("libvisa.so");
#endif

constexpr uint32_t kOpenTimeoutMs = 2000;

struct VisaApi {
    ViOpenDefaultRMFn OpenDefaultRM = nullptr;
    ViOpenFn Open = nullptr;
    ViReadFn Read = nullptr;
    ViWriteFn Write = nullptr;
    ViCloseFn Close = nullptr;
    ViFindRsrcFn FindRsrc = nullptr;
    ViStatusDescFn StatusDesc = nullptr;
};

// Process-wide: the loaded library (VisaLib), its entry points and the links holding it.
TLibrary* VisaLib = nullptr;
VisaApi Api;
// Counts opened links, not attempts: only the end of a successful Open adds to it. Two links take
// it to 2; destroying one leaves 1 and the library stays, destroying the other gives 0 and frees
// it.
int32_t VisaRefs = 0;

template <class Fn>
bool ResolveOne(const TLibrary& lib, const char* name, Fn& fn)
{
    fn = reinterpret_cast<Fn>(lib.Resolve(name));
    return fn != nullptr;
}

bool ResolveAll(const TLibrary& lib, VisaApi& api)
{
    return ResolveOne(lib, "viOpenDefaultRM", api.OpenDefaultRM)
           && ResolveOne(lib, "viOpen", api.Open) && ResolveOne(lib, "viRead", api.Read)
           && ResolveOne(lib, "viWrite", api.Write) && ResolveOne(lib, "viClose", api.Close)
           && ResolveOne(lib, "viFindRsrc", api.FindRsrc)
           && ResolveOne(lib, "viStatusDesc", api.StatusDesc);
}

// Clears the entry points together with the library, so a null VisaLib also means that no stale
// function pointer is left in Api.
void FreeLibrary()
{
    delete VisaLib;
    VisaLib = nullptr;
    Api = VisaApi();
    VisaRefs = 0;
}

// Frees the library when a failed open loaded it and no link holds it.
void FreeIfUnused()
{
    if (VisaRefs <= 0 && VisaLib) FreeLibrary();
}

// Loads the library when it is not loaded; the failure's message, or an empty text.
QString LoadLibrary()
{
    if (VisaLib) return QString();
    auto* lib = new TLibrary;
    if (!lib->Load(libraryName)) {
        const QString code = lib->FailureReason() + QStringLiteral(" (") + lib->ErrorText() + ')';
        delete lib;
        return QStringLiteral("Ошибка при загрузке 'VISA32.DLL'.\nВозможно нет библиотеки VISA.\n\n"
                              "Код ошибки : ")
               + code;
    }
    // Resolved into a local table first: if one name is missing, VisaLib and Api stay as they were
    // and no half-filled table becomes visible.
    VisaApi api;
    if (!ResolveAll(*lib, api)) {
        delete lib;
        return QStringLiteral("Не найдена входная точка в 'VISA32.DLL'.");
    }
    VisaLib = lib;
    Api = api;
    return QString();
}

// Widens to 64 bits before taking the absolute value, because the lowest 32-bit number has no
// positive counterpart. A size of -16 gives 16; -2147483648 is capped at 2147483647, so the count
// still fits the int32_t that GetBuf returns.
uint32_t ByteCount(int32_t size)
{
    return static_cast<uint32_t>(std::min<int64_t>(std::abs(static_cast<int64_t>(size)), INT32_MAX));
}

} // namespace

T_VISALINK::~T_VISALINK()
{
    if (Opened) {
        if (--VisaRefs < 0) {
            // A count gone wrong: the handles may belong to a library already freed.
            VisaLib = nullptr;
            Api = VisaApi();
            VisaRefs = 0;
        } else {
            // The instrument is closed before the resource manager it was opened from, and both
            // before the library can go, since the closing calls run through Api.
            Api.Close(Vi);
            Api.Close(ViRM);
            if (VisaRefs <= 0) FreeLibrary();
        }
    }
    // The driver must not keep a pointer into a message that goes with the link.
    if (ErrTextSink && *ErrTextSink == ErrMsg.constData()) *ErrTextSink = nullptr;
}

bool T_VISALINK::Open(const QByteArray& resource, int32_t* statusSink, const char** errTextSink)
{
    // A second call on an open link changes nothing: the new resource and sinks are ignored.
    if (Opened) return true;
    ResName = resource;
    StatusSink = statusSink;
    ErrTextSink = errTextSink;
    ErrState = 0;
    const QString failure = LoadLibrary();
    // CheckErr returns true for an error, so the negation makes Open return false after publishing
    // the loader's message.
    if (!failure.isEmpty()) return !CheckErr(kViErrorSystem, failure);

    ViSession rm = 0;
    if (CheckErr(Api.OpenDefaultRM(&rm), QString())) {
        FreeIfUnused();
        return false;
    }
    ViSession vi = 0;
    if (CheckErr(Api.Open(rm, ResName.constData(), 0, kOpenTimeoutMs, &vi), QString())) {
        // Vi and ViRM are not assigned yet and the destructor closes only opened links, so the
        // manager's handle has to be released here.
        Api.Close(rm);
        FreeIfUnused();
        return false;
    }
    ViRM = rm;
    Vi = vi;
    Opened = true;
    ++VisaRefs;
    ErrState = 0;
    return true;
}

QByteArray T_VISALINK::StatusText(ViSession handle, ViStatus status) const
{
    if (!VisaLib) return cp1251::FromUnicode(QStringLiteral("Нет библиотеки VISA"));
    char text[256] = {};
    Api.StatusDesc(handle, status, text);
    text[sizeof text - 1] = '\0';
    return QByteArray(text);
}

// Returns true when the status is an error; zero and positive statuses pass without touching the
// stored state. The first error sets ErrState to -1 and uses the context alone as its message, or
// a text with the resource name and VISA's description when the context is empty. Later errors set
// -2 and append the description to the context as well.
bool T_VISALINK::CheckErr(ViStatus status, const QString& context)
{
    if (status >= 0) return false;
    const QByteArray why = StatusText(Vi, status);
    const QByteArray ctx = cp1251::FromUnicode(context);
    if (ErrState == 0) {
        ErrState = -1;
        ErrMsg = !ctx.isEmpty()
                     ? ctx
                     : cp1251::FromUnicode(QStringLiteral("Устройство не найдено ")) + ResName
                           + cp1251::FromUnicode(QStringLiteral("\nОшибка : ")) + why;
    } else {
        ErrMsg = !ctx.isEmpty()
                     ? ctx + " :\n" + why
                     : cp1251::FromUnicode(QStringLiteral("Ошибка устройства ")) + ResName + " :\n" + why;
        ErrState = -2;
    }
    Publish();
    return true;
}

// Has to follow each change of ErrMsg: the sink holds a bare pointer into that array's storage,
// which an assignment can replace.
void T_VISALINK::Publish()
{
    if (StatusSink) *StatusSink = ErrState;
    if (ErrTextSink) *ErrTextSink = ErrMsg.constData();
}

bool T_VISALINK::PutCmd(const QByteArray& command)
{
    // A closed link fails here without recording an error, so the driver's status and text stay
    // unchanged.
    if (Vi == 0) return false;
    uint32_t written = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(command.constData());
    return !CheckErr(Api.Write(Vi, bytes, static_cast<uint32_t>(command.size()), &written), QString());
}

// The buffer must have room for the absolute value of size, as that many bytes may be read into
// it. No terminator is added, so the returned count is what marks the end of the data.
int32_t T_VISALINK::GetBuf(const QByteArray& command, char* buffer, int32_t size, int pauseMs)
{
    if (!PutCmd(command)) return -4;
    if (pauseMs != 0) QThread::msleep(static_cast<unsigned long>(std::abs(pauseMs)));
    const uint32_t n = ByteCount(size);
    uint32_t done = 0;
    if (CheckErr(Api.Read(Vi, reinterpret_cast<unsigned char*>(buffer), n, &done), QString()))
        return -7;
    // A library that reports more than it was asked for is not believed.
    return static_cast<int32_t>(std::min(done, n));
}

QByteArray T_VISALINK::PutGet(const QByteArray& command, int32_t size)
{
    // An empty command skips the write and only reads, which fetches a reply to something sent
    // earlier.
    if (!command.isEmpty() && !PutCmd(command)) return QByteArray();
    if (Vi == 0) return QByteArray();  // nothing to read from: fails quietly
    const uint32_t n = ByteCount(size);
    std::vector<unsigned char> buffer(n);
    uint32_t done = 0;
    if (CheckErr(Api.Read(Vi, buffer.data(), n, &done),
                 QStringLiteral("Ошибка чтения из устройства.")))
        return QByteArrayLiteral("Visa_Error");
    QByteArray reply(reinterpret_cast<const char*>(buffer.data()),
                     static_cast<qsizetype>(std::min(done, n)));
    // A reply starting with '<' is the instrument's own error report. The read itself succeeded,
    // so a negative status is supplied to make CheckErr record it, with the command in the
    // message.
    if (!reply.isEmpty() && reply[0] == '<') {
        CheckErr(kViErrorInstrument,
                 QStringLiteral("Ошибка устройства: ") + cp1251::ToUnicode(command));
        return QByteArray();
    }
    return reply;
}

// Takes effect at the next load; a library already loaded stays in use until its last link goes.
void T_VISALINK::SetLibraryName(const QString& name) { libraryName = name; }
QString T_VISALINK::LibraryName() { return libraryName; }
bool T_VISALINK::LibraryLoaded() { return VisaLib != nullptr; }
int32_t T_VISALINK::LibraryRefs() { return VisaRefs; }

bool T_VISALINK::LibraryAvailable()
{
    if (VisaLib) return true;
    const bool loaded = LoadLibrary().isEmpty();
    // Drops the library again if this check was what loaded it, as no link has been counted.
    FreeIfUnused();
    return loaded;
}
