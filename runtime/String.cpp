// libw5rt: the reference-counted 8-bit strings that host and modules exchange in the
// text fields of TMDEMO. Both sides link this one library, so a string made by one side
// is counted and freed by the same code on the other.
//
// May include: plugins/w5plugin.h and the C++ standard library only.
#define W5RT_BUILDING
#include "plugins/w5plugin.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

namespace {

// Stored in front of the first character.
struct Header {
    int32_t RefCount;
    int32_t Length;
};
constexpr size_t kFront = (sizeof(Header) + 7) / 8 * 8;

// The strings alive. A field written by a faulty module may hold any pointer; only the
// ones found here are counted down and freed. Never destroyed: modules release their
// records from their own static destructors, which may run after ours at exit.
struct Registry {
    std::mutex Lock;
    std::unordered_set<const char*> Live;
};
Registry& Strings()
{
    static Registry* registry = new Registry;
    return *registry;
}

Header* HeaderOf(const char* text)
{
    return reinterpret_cast<Header*>(const_cast<char*>(text) - kFront);
}

// Caller holds the lock.
const char* Make(const char* text, int32_t length)
{
    if (length <= 0 || !text) return nullptr;
    auto* block = static_cast<char*>(std::malloc(kFront + static_cast<size_t>(length) + 1));
    if (!block) throw std::bad_alloc();
    char* chars = block + kFront;
    std::memcpy(chars, text, static_cast<size_t>(length));
    chars[length] = '\0';
    auto* h = reinterpret_cast<Header*>(block);
    h->RefCount = 1;
    h->Length = length;
    Strings().Live.insert(chars);
    return chars;
}

// Caller holds the lock.
void Drop(const char* text)
{
    if (!text) return;
    auto& live = Strings().Live;
    auto it = live.find(text);
    if (it == live.end()) return;
    Header* h = HeaderOf(text);
    if (--h->RefCount > 0) return;
    live.erase(it);
    std::free(h);
}

bool IsLive(const char* text) { return text && Strings().Live.count(text) != 0; }

} // namespace

void W5_CALL w5rt_StrSet(TW5Str* field, const char* text, int32_t length)
{
    if (!field) return;
    std::lock_guard<std::mutex> lock(Strings().Lock);
    const char* fresh = nullptr;
    try {
        fresh = Make(text, length);
    } catch (...) {
        // Out of memory: the field becomes empty rather than keep a stale text.
    }
    Drop(*field);
    *field = fresh;
}

void W5_CALL w5rt_StrAssign(TW5Str* field, TW5Str source)
{
    if (!field) return;
    std::lock_guard<std::mutex> lock(Strings().Lock);
    const char* shared = IsLive(source) ? source : nullptr;
    if (shared) ++HeaderOf(shared)->RefCount;
    Drop(*field);
    *field = shared;
}

void W5_CALL w5rt_StrRelease(TW5Str* field)
{
    if (!field) return;
    std::lock_guard<std::mutex> lock(Strings().Lock);
    Drop(*field);
    *field = nullptr;
}

int32_t W5_CALL w5rt_StrLength(TW5Str text)
{
    std::lock_guard<std::mutex> lock(Strings().Lock);
    return IsLive(text) ? HeaderOf(text)->Length : 0;
}

int32_t W5_CALL w5rt_StrRefCount(TW5Str text)
{
    std::lock_guard<std::mutex> lock(Strings().Lock);
    return IsLive(text) ? HeaderOf(text)->RefCount : 0;
}
