// A module whose exInfo throws: discovery must leave it out and go on.
#include <stdexcept>

#include "plugins/w5plugin.h"

W5_EXTERN_C W5_EXPORT int32_t W5_CALL Exec(int32_t code, void*)
{
    if (code == exInfo) throw std::runtime_error("exInfo failed");
    return -1;
}
