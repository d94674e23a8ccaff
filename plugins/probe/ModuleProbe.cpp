// w5-probe: asks one module for its identity, apart from the program, so that a module
// that crashes or hangs in its first call costs the program nothing but a time limit.
//
//   w5-probe <module file>   stdin: the TModuleInfo record to answer into;
//                            stdout: the moment it is ready to load the module (int64
//                            nanoseconds of CLOCK_MONOTONIC), then the record after
//                            exInfo; exit 0.
//   exit 3: the file is no module (does not load with every symbol bound, or has no Exec);
//   exit 4: its Exec threw.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "plugins/w5plugin.h"

namespace {

bool ReadAll(int fd, char* p, size_t n)
{
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got <= 0) return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

bool WriteAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put <= 0) return false;
        p += put;
        n -= size_t(put);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    TModuleInfo info{};
    if (!ReadAll(0, reinterpret_cast<char*>(&info), sizeof info)) return 2;
    // What the module prints goes nowhere: the answer has its own descriptor.
    const int answer = ::dup(1);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    if (answer < 0 || nowhere < 0 || ::dup2(nowhere, 1) < 0) return 2;
    // The module's time starts here: what came before is this program's own start.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t readyNs = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    if (!WriteAll(answer, reinterpret_cast<const char*>(&readyNs), sizeof readyNs)) return 2;
    void* lib = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) return 3;
    auto exec = reinterpret_cast<TExecProc>(::dlsym(lib, "Exec"));
    if (!exec) return 3;
    try {
        exec(exInfo, &info);
    } catch (...) {
        return 4;  // the module failed its first call
    }
    return WriteAll(answer, reinterpret_cast<const char*>(&info), sizeof info) ? 0 : 2;
}
