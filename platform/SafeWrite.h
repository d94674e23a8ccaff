// Files written whole or not at all.
//
// A TSafeFile collects its bytes in a temporary file in the target's folder; every write
// is checked, and Commit flushes the file to disk and renames it over the old one only
// when everything was written (a long file is started on its way to the disk as it is
// written, so that the sync waits only for its last bytes). A failure anywhere leaves
// the old file byte for byte as it was and removes the temporary file. Writers that take
// a device (the picture encoder, the signal-file writer) write into a TSafeFile like into
// any other QIODevice.
//
// Every open, write, commit and rename of this layer is one counted operation, so that
// tests can make the k-th one fail, or end the process there, as a full disk, a pulled
// plug or a kill would.
//
// May include: Qt Core.
#pragma once

#include <QIODevice>
#include <QString>
#include <memory>

class QSaveFile;
class TWriteBack;

class TSafeFile : public QIODevice {
public:
    explicit TSafeFile(const QString& fileName);
    ~TSafeFile() override;  // a file not committed is cancelled

    QString FileName() const { return fileName_; }
    bool Open();  // the temporary file; false when the folder takes none
    bool Commit();  // false when any write failed or the file could not take its place
    void Cancel();
    bool Failed() const { return failed_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QString fileName_;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<TWriteBack> writeBack_;
    bool failed_ = false;
};

// The whole of `bytes` as the file's new contents.
bool WriteWholeFile(const QString& fileName, const QByteArray& bytes);
// Renames `from` over `to` and makes the rename durable; a counted operation.
bool RenameOver(const QString& from, const QString& to);

// For tests: the k-th operation from now (1 = the next) fails, or ends the process with
// exit status kStoppedStatus as a kill would; 0 turns it off.
namespace safewrite_test {
inline constexpr int kStoppedStatus = 86;
void FailAt(int k);
void StopAt(int k);
int Operations();  // counted since the last Reset
void Reset();      // no failure, no stop, the count at 0
} // namespace safewrite_test
