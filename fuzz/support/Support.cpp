#include "fuzz/support/Support.h"

#include <QApplication>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>

#include "platform/Dialogs.h"

namespace {

// A message box would wait for a click that never comes: every message is dropped and
// every question answered "no".
class QuietDialogs : public dialogs::Backend {
public:
    void Message(dialogs::Kind, const QString&, const QString&, bool) override {}
    bool Question(const QString&) override { return false; }
    QString FileName(bool, const dialogs::FileRequest&) override { return QString(); }
};

} // namespace

namespace fuzz {

QByteArray Bytes(const uint8_t* data, size_t size)
{
    static QuietDialogs quiet;
    static const bool installed = (dialogs::SetBackend(&quiet), true);
    (void)installed;
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void Fail(const char* what, const QByteArray& detail)
{
    std::fprintf(stderr, "property failed: %s\n%s\n", what, detail.constData());
    std::abort();
}

bool PromisesHugeRecord(const QByteArray& bytes)
{
    if (bytes.size() < 16) return false;
    const auto count = qFromLittleEndian<uint32_t>(bytes.constData() + 12);
    return count > (1u << 20) && int64_t(count) * 4 > bytes.size();
}

void EnsureApplication()
{
    if (QApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "w5-fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
}

} // namespace fuzz
