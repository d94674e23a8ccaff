/*
 * Writes a file through a QSaveFile, so the target changes only at the final rename. Opening,
 * writing, committing and RenameOver each pass through Operation() first, which numbers them in
 * one process-wide count. A failed write sets failed_, and from then on further writes and Commit
 * refuse until Open starts afresh. Call Open, write, then Commit; leaving out Commit discards the
 * data.
 */
#include "platform/SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>
#include <fcntl.h>
#include <unistd.h>

#include "platform/SafeWriteBack.h"

namespace {

// A file this long starts on its way to the disk while it is written.
constexpr qint64 kWriteBackFrom = qint64(1) << 20;

std::atomic<int> operations{0};
std::atomic<int> failAt{0};
std::atomic<int> stopAt{0};

// False when this operation is the one a test made fail.
bool Operation()
{
    const int n = ++operations;
    if (n == stopAt.load()) ::_exit(safewrite_test::kStoppedStatus);
    return n != failAt.load();
}

// A rename reaches the disk with its folder.
bool SyncFolder(const QString& fileName)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(fileName).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

TSafeFile::TSafeFile(const QString& fileName) : fileName_(fileName) {}

// After a Commit file_ is already null, so this cancels nothing.
TSafeFile::~TSafeFile() { Cancel(); }

bool TSafeFile::Open()
{
    Cancel();
    failed_ = false;
    file_ = std::make_unique<QSaveFile>(fileName_);
    // Never in place: a write that fails half-way would leave a broken file.
    file_->setDirectWriteFallback(false);
    if (!Operation() || !file_->open(QIODevice::WriteOnly)) {
        Cancel();
        failed_ = true;
        return false;
    }
    // Unbuffered, so each write reaches writeData at once and its caller sees the failure itself.
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 TSafeFile::readData(char*, qint64) { return -1; }

qint64 TSafeFile::writeData(const char* data, qint64 size)
{
    if (failed_ || !file_) return -1;
    if (!Operation() || file_->write(data, size) != size) {
        failed_ = true;
        return -1;
    }
    const qint64 written = file_->pos();
    if (written >= kWriteBackFrom) {
        // Created on reaching 1 MiB, so shorter files never start a thread.
        if (!writeBack_) writeBack_ = std::make_unique<TWriteBack>(file_->handle());
        writeBack_->Written(written);
    }
    return size;
}

bool TSafeFile::Commit()
{
    if (!file_) return false;
    // Joins the write-back thread, which uses the file's descriptor, before the file can close.
    writeBack_.reset();
    // flush must precede fsync: bytes still in Qt's buffer are unknown to the kernel and would not
    // be synced.
    bool ok = !failed_ && Operation() && file_->flush() && ::fsync(file_->handle()) == 0;
    if (!ok) {
        Cancel();
        failed_ = true;
        return false;
    }
    ok = file_->commit();
    file_.reset();
    QIODevice::close();
    if (ok) SyncFolder(fileName_);
    failed_ = !ok;
    return ok;
}

void TSafeFile::Cancel()
{
    writeBack_.reset();
    if (file_) file_->cancelWriting();
    file_.reset();  // the temporary file goes with it
    if (isOpen()) QIODevice::close();
}

bool WriteWholeFile(const QString& fileName, const QByteArray& bytes)
{
    TSafeFile f(fileName);
    if (!f.Open()) return false;
    // Returning here leaves the cancelling to the destructor of f.
    if (f.write(bytes) != bytes.size()) return false;
    return f.Commit();
}

bool RenameOver(const QString& from, const QString& to)
{
    if (!Operation()) return false;
    const bool ok = ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    if (ok) SyncFolder(to);
    return ok;
}

namespace safewrite_test {

// With 5 operations counted, k = 2 stores 7, the number the second one from now gets. 0 matches
// none, as numbering starts at 1.
void FailAt(int k) { failAt = k > 0 ? operations.load() + k : 0; }
void StopAt(int k) { stopAt = k > 0 ? operations.load() + k : 0; }
int Operations() { return operations.load(); }
void Reset()
{
    operations = 0;
    failAt = 0;
    stopAt = 0;
}

} // namespace safewrite_test
