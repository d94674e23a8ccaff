/* A module for the host's tests, written in C against w5plugin.h alone. Its identity and
 * faults are chosen at compile time; every call of Exec is appended to the file named
 * by W5_TEST_LOG as "<tag> <code>". */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "plugins/w5plugin.h"

static TModuleBounds shown;
static THostCallback callback;

#ifndef NO_EXEC
static void Log(int32_t code)
{
    const char* path = getenv("W5_TEST_LOG");
    FILE* f = path ? fopen(path, "a") : NULL;
    if (!f) return;
    fprintf(f, "%s %d\n", MODULE_TAG, (int)code);
    fclose(f);
}

#ifdef UNRESOLVED
/* Provided by no library: a host that binds lazily would die at the first exInfo. */
extern void w5_test_missing_symbol(void);
#endif

/* Misbehaviour on request: a crash or an endless wait in the first call (discovery) or
 * when the module is shown (selection). */
static void Misbehave(int32_t code)
{
#if defined(CRASH_AT) || defined(HANG_AT)
#ifdef CRASH_AT
    if (code == CRASH_AT) abort();
#else
    if (code == HANG_AT)
        for (;;) pause();
#endif
#else
    (void)code;
#endif
}

static void Identify(TModuleInfo* info)
{
#ifdef UNRESOLVED
    w5_test_missing_symbol();
#endif
#ifdef NO_NUL
    memset(info->Name, 'N', sizeof info->Name);
#else
    static const char name[] = MODULE_NAME;
    memcpy(info->Name, name, sizeof name);
#endif
    info->Version = MODULE_VERSION;
}

W5_EXTERN_C W5_EXPORT int32_t W5_CALL Exec(int32_t code, void* arg)
{
    Log(code);
    Misbehave(code);
    switch (code) {
    case exInfo: Identify((TModuleInfo*)arg); return 1;
    case exIdle: return 1;
    case exClose: return 1;
    case exShow: shown = *(const TModuleBounds*)arg; return 1;
    case exGetBounds:
        *(TModuleBounds*)arg = shown;
        ((TModuleBounds*)arg)->Width = MODULE_WIDTH;
        return 1;
    case exSetCallback: callback = (THostCallback)arg; return 1;
    default: return -1;
    }
}
#endif

/* For the tests: what the module was given. */
W5_EXPORT THostCallback TestCallback(void) { return callback; }
W5_EXPORT TModuleBounds TestShown(void) { return shown; }
