/* w5plugin.h: the contract between СПО W5 and its plug-in modules.
 *
 * A module is a shared library in the program folder, named "*.w5.dll" (extended
 * functionality: it gets the host callback) or "*.w5.ex.dll" (additional tasks: it does
 * not). It exports one function, Exec. This header is all a module needs: it includes
 * only the C standard headers and compiles as C11 or as C++. A module links libw5rt,
 * whose strings fill the text fields of TMDEMO.
 *
 * Order of calls over a module's life:
 *   1. discovery: load, Exec(exInfo, &info) once, unload; the module creates no window;
 *   2. selection: load; Exec(exSetCallback, HostCallback) for extended functionality
 *      only; Exec(exShow, &bounds);
 *   3. while loaded: Exec(exShow, &bounds) whenever the main window moves or resizes,
 *      Exec(exGetBounds, &bounds) while it is maximised;
 *   4. end: Exec(exClose, NULL); the library is unloaded right after when the module is
 *      replaced or deselected, and stays loaded when the main window closes.
 * Every call, in both directions, happens on the user-interface thread. Either side
 * answers -1 to a code it does not know and changes nothing; the host never looks at
 * the results of Exec.
 */
#ifndef W5PLUGIN_H
#define W5PLUGIN_H

#include <stddef.h>
#include <stdint.h>

/* The calling convention: the standard one of 32-bit Windows, the platform's only one
 * elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#define W5_CALL __stdcall
#else
#define W5_CALL
#endif

/* Marks a module's Exec (and libw5rt's functions) as exported under its plain name. */
#if defined(_WIN32)
#define W5_EXPORT __declspec(dllexport)
#define W5_IMPORT __declspec(dllimport)
#else
#define W5_EXPORT __attribute__((visibility("default")))
#define W5_IMPORT
#endif

#ifdef __cplusplus
#define W5_EXTERN_C extern "C"
#define W5_ALIGN8 alignas(8)
#define W5_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define W5_EXTERN_C
#define W5_ALIGN8 _Alignas(8)
#define W5_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* ---- codes of Exec, sent by the host ---- */
enum {
    exInfo = 1,        /* TModuleInfo*: fill Name (with its NUL) and Version; no window */
    exIdle = 2,        /* ignored; the host never sends it */
    exClose = 3,       /* NULL: close and destroy the window, if any, before returning */
    exShow = 5,        /* TModuleBounds*: Left, Top, Height read; create if needed, show */
    exGetBounds = 6,   /* TModuleBounds*: write the window's Left, Top, Height, Width */
    exSetCallback = 7  /* the THostCallback itself: keep it */
};

/* ---- codes of the host callback, sent by a module ---- */
enum {
    hcGetState = 8,    /* TMDEMO*: the host fills every field but the reserved ones; 1 */
    hcSetFFT = 17      /* int32_t*: <0 -> 0, >0 -> 2; the mode now shown is written back
                          and returned */
};

/* Exec and the host callback share one shape. */
typedef int32_t(W5_CALL* TExecProc)(int32_t code, void* arg);
typedef int32_t(W5_CALL* THostCallback)(int32_t code, void* arg);

/* A module's identity. Name: code page 1251, NUL-terminated, at most 63 characters.
 * The host offers a module only while Version < 1.0. */
typedef struct TModuleInfo {
    char Name[64];
    float Version;
} TModuleInfo;

/* A module window's geometry in screen pixels; Height and Width are of its client area. */
typedef struct TModuleBounds {
    int32_t Left;
    int32_t Top;
    int32_t Height;
    int32_t Width;
} TModuleBounds;

/* A text field of TMDEMO: NULL for the empty text, else the first character of a
 * NUL-terminated code page 1251 text made by libw5rt. Modules only read them. */
typedef const char* TW5Str;

/* The instrument-state record. It lives in the module, which creates it with every text
 * field NULL and releases them (w5rt_StrRelease) when it is unloaded; the host fills it
 * on hcGetState, releasing what a text field held before.
 *
 *   field          32-bit  64-bit        field          32-bit  64-bit
 *   Reserved0         0       0          ScaleYText       100     104
 *   ChannelCount      4       4          ScaleY           104     112
 *   MainChannel       8       8          Cont             112     120
 *   ChannelOn        12      12          ScaleXText       116     128
 *   State            16      16          ScaleX           120     136
 *   Reserved1        20      20          SXText           128     144
 *   BandText         32      32          SSText           132     152
 *   Band             40      40          SX               136     160
 *   Reserved2        48      48          SS               144     168
 *   InputText        56      56          Math             152     176
 *   Input            64      64          Reserved4        156     180
 *   Reserved3        72      72          ARU              160     184
 *   TimeText         80      80          AuScale          161     185
 *   Time             88      88          ACH              162     186
 *   Spec             96      96          size             168     192
 *
 * Doubles lie on 8-byte boundaries on both widths; a "bool" is one byte, 0 or 1. */
typedef struct TMDEMO {
    int32_t Reserved0;
    int32_t ChannelCount;     /* channels the program works with */
    int32_t MainChannel;      /* selected channel from 0, -1 while none */
    uint8_t ChannelOn[4];     /* channels 1..4 switched on */
    int32_t State;            /* -1 no link, 0 linked and stopped, 1 running */
    uint8_t Reserved1[12];
    TW5Str BandText;          /* "FULL", "400МГц", "200МГц", "20МГц" */
    W5_ALIGN8 double Band;    /* -1.0 for "FULL", else hertz */
    W5_ALIGN8 uint8_t Reserved2[8];
    TW5Str InputText;         /* "Вход:" */
    W5_ALIGN8 double Input;   /* volts */
    W5_ALIGN8 uint8_t Reserved3[8];
    TW5Str TimeText;          /* "Развертка:" */
    W5_ALIGN8 double Time;    /* seconds */
    int32_t Spec;             /* 0 "FFT-выкл.", 1 "FFT-осциллограф", 2 "FFT-компьютер" */
    TW5Str ScaleYText;
    W5_ALIGN8 double ScaleY;  /* volts while Spec is 0, else dBm */
    uint8_t Cont;             /* "Непрерывно:" */
    TW5Str ScaleXText;
    W5_ALIGN8 double ScaleX;  /* seconds while Spec is 0, else hertz */
    TW5Str SXText;            /* per point */
    TW5Str SSText;            /* per screen */
    W5_ALIGN8 double SX;
    W5_ALIGN8 double SS;
    int32_t Math;             /* 0 current, 1 average, 2 minima, 3 maxima */
    int32_t Reserved4;
    uint8_t ARU;              /* "АРУ:" */
    uint8_t AuScale;          /* "Независимая:" */
    uint8_t ACH;              /* "Коррекция АЧХ:" */
} TMDEMO;

W5_STATIC_ASSERT(sizeof(TModuleInfo) == 68, "TModuleInfo size");
W5_STATIC_ASSERT(offsetof(TModuleInfo, Version) == 64, "TModuleInfo.Version");
W5_STATIC_ASSERT(sizeof(TModuleBounds) == 16, "TModuleBounds size");
W5_STATIC_ASSERT(offsetof(TModuleBounds, Top) == 4, "TModuleBounds.Top");
W5_STATIC_ASSERT(offsetof(TModuleBounds, Height) == 8, "TModuleBounds.Height");
W5_STATIC_ASSERT(offsetof(TModuleBounds, Width) == 12, "TModuleBounds.Width");
W5_STATIC_ASSERT(sizeof(double) == 8 && sizeof(float) == 4, "IEEE widths");
W5_STATIC_ASSERT(sizeof(void*) == 4 || sizeof(void*) == 8, "pointer width");

/* Offsets that both pointer widths share, then each width's own. */
#define W5_AT(field, off32, off64) \
    W5_STATIC_ASSERT(offsetof(TMDEMO, field) == (sizeof(void*) == 4 ? (off32) : (off64)), \
                     "TMDEMO." #field)
W5_AT(Reserved0, 0, 0);
W5_AT(ChannelCount, 4, 4);
W5_AT(MainChannel, 8, 8);
W5_AT(ChannelOn, 12, 12);
W5_AT(State, 16, 16);
W5_AT(Reserved1, 20, 20);
W5_AT(BandText, 32, 32);
W5_AT(Band, 40, 40);
W5_AT(Reserved2, 48, 48);
W5_AT(InputText, 56, 56);
W5_AT(Input, 64, 64);
W5_AT(Reserved3, 72, 72);
W5_AT(TimeText, 80, 80);
W5_AT(Time, 88, 88);
W5_AT(Spec, 96, 96);
W5_AT(ScaleYText, 100, 104);
W5_AT(ScaleY, 104, 112);
W5_AT(Cont, 112, 120);
W5_AT(ScaleXText, 116, 128);
W5_AT(ScaleX, 120, 136);
W5_AT(SXText, 128, 144);
W5_AT(SSText, 132, 152);
W5_AT(SX, 136, 160);
W5_AT(SS, 144, 168);
W5_AT(Math, 152, 176);
W5_AT(Reserved4, 156, 180);
W5_AT(ARU, 160, 184);
W5_AT(AuScale, 161, 185);
W5_AT(ACH, 162, 186);
W5_STATIC_ASSERT(sizeof(TMDEMO) == (sizeof(void*) == 4 ? 168 : 192), "TMDEMO size");
#undef W5_AT

/* ---- libw5rt: the reference-counted strings of the text fields ----
 * Host and modules allocate, count and free them through this one library. Each string
 * keeps its reference count and length in front of its first character. A field that
 * holds a pointer libw5rt did not make (or has freed) is never freed or written through:
 * release only forgets it. */
#ifdef W5RT_BUILDING
#define W5RT_API W5_EXTERN_C W5_EXPORT
#else
#define W5RT_API W5_EXTERN_C W5_IMPORT
#endif

/* *field = a new string holding `length` bytes of `text` (NULL for length 0); the string
 * *field held before is released. */
W5RT_API void W5_CALL w5rt_StrSet(TW5Str* field, const char* text, int32_t length);
/* *field shares `source` (one more reference); the string *field held is released. */
W5RT_API void W5_CALL w5rt_StrAssign(TW5Str* field, TW5Str source);
/* One reference fewer for *field's string (freed at none); *field becomes NULL. */
W5RT_API void W5_CALL w5rt_StrRelease(TW5Str* field);
/* Length in bytes; 0 for NULL and for a pointer that is not a live string. */
W5RT_API int32_t W5_CALL w5rt_StrLength(TW5Str text);
/* References held; 0 for NULL and for a pointer that is not a live string. */
W5RT_API int32_t W5_CALL w5rt_StrRefCount(TW5Str text);

/* Every module defines this, exported under its plain name. */
W5_EXTERN_C W5_EXPORT int32_t W5_CALL Exec(int32_t code, void* arg);

#endif /* W5PLUGIN_H */
