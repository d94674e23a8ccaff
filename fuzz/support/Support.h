// What every fuzz target shares: the bytes as a QByteArray, a failed property, and the
// application object a target of the window needs.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Also installs the dialogs that never wait for a click (a message is dropped, a
// question answered "no"), which every target needs.
QByteArray Bytes(const uint8_t* data, size_t size);

// A property of the target does not hold: reported and ended as a crash, so that the
// fuzzer keeps the input.
[[noreturn]] void Fail(const char* what, const QByteArray& detail = QByteArray());
inline void Check(bool holds, const char* what, const QByteArray& detail = QByteArray())
{
    if (!holds) Fail(what, detail);
}

// A signal file whose header promises a record of more than a million samples per part
// that its bytes do not hold. Reading one only allocates and zero-fills up to 256 MiB,
// which the tests cover; targets skip such inputs, so that the fuzzer spends its time
// on the parsing instead.
bool PromisesHugeRecord(const QByteArray& bytes);

// A QApplication on the offscreen platform, made once per process.
void EnsureApplication();

} // namespace fuzz
