/*
 * Writes a signal set in steps that an interruption can leave half done, and completes such a set
 * at load. SaveSet writes each channel under its pending name, takes its signature, stores the
 * signatures in the main file and only then renames the channels into place. SettleSet compares
 * the same signatures with the files on disk to decide whether a rename is still due or a file is
 * foreign. Both sides rely on FileSignature giving the same text for the same bytes.
 */
#include "files/SetFiles.h"

#include <QFile>
#include <cstring>

#include "app/OscState.h"
#include "files/JobSteps.h"
#include "platform/IniFile.h"
#include "platform/SafeWrite.h"

namespace {

const QString kFiles = QStringLiteral("FILES");

QString ChannelKey(int i) { return QStringLiteral("CH") + QString::number(i); }

// A 64-bit digest of a file's bytes in four lanes of multiply and rotate, stable across
// builds and platforms: it tells a set's own channel files from others, at the speed the
// file is read. It guards against mix-ups, not against forgery.
class TDigest {
public:
    // The result does not depend on how the bytes are split between calls. Two calls of 20 bytes:
    // the first holds 20, the second adds 12 to fill and mix a block, then holds the last 8.
    void Add(const char* p, qint64 n)
    {
        total_ += uint64_t(n);
        if (held_ > 0) {
            const qint64 take = std::min<qint64>(n, 32 - held_);
            std::memcpy(block_ + held_, p, size_t(take));
            held_ += int(take);
            p += take;
            n -= take;
            // Still short of a block: going on would set held_ to the remaining count, now 0, and
            // drop the bytes held.
            if (held_ < 32) return;
            Mix(block_);
            held_ = 0;
        }
        for (; n >= 32; p += 32, n -= 32) Mix(p);
        std::memcpy(block_, p, size_t(n));
        held_ = int(n);
    }

    uint64_t Value() const
    {
        // Finishes on a copy, so more bytes may be added afterwards. The tail is padded with
        // zeros, and total_ keeps inputs apart that pad to the same block, such as 3 bytes and the
        // same 3 followed by a zero byte.
        TDigest last = *this;
        std::memset(last.block_ + held_, 0, size_t(32 - held_));
        if (held_ > 0) last.Mix(last.block_);
        uint64_t h = total_;
        for (uint64_t l : last.lane_) h = Round(h ^ l);
        return h ^ (h >> 29);
    }

private:
    // The digests are stored in the main files: changing this constant, the rotation or the lanes'
    // start values would make the channel files of existing sets look foreign.
    static constexpr uint64_t kPrime = 0x9E3779B185EBCA87ull;
    static uint64_t Round(uint64_t x)
    {
        x *= kPrime;
        return (x << 31 | x >> 33) * 0xC2B2AE3D27D4EB4Full;
    }
    void Mix(const char* p)
    {
        for (int j = 0; j < 4; ++j) {
            uint64_t w;
            std::memcpy(&w, p + 8 * j, 8);
            lane_[j] = Round(lane_[j] ^ w);
        }
    }

    uint64_t lane_[4] = {1, 2, 3, 4};
    uint64_t total_ = 0;
    char block_[32] = {};
    int held_ = 0;
};

void RemovePending(const std::vector<TSetChannel>& channels, const QString& path, const QString& ext)
{
    for (const TSetChannel& c : channels) QFile::remove(PendingName(ChannelFileName(path, c.Index, ext)));
}

bool WriteMainFile(const QString& path, const QStringList& signatures,
                   const std::vector<TSetChannel>& channels,
                   const std::function<bool(TIniFile&)>& writeSettings)
{
    TIniFile ini(path);
    ini.BeginBatch();
    const bool settings = writeSettings(ini);
    // Clears entries of channels that this save does not include; left in place, they would be
    // checked against files of an earlier set.
    ini.EraseSection(kFiles);
    for (size_t k = 0; k < channels.size(); ++k)
        ini.WriteString(kFiles, ChannelKey(channels[k].Index), signatures[int(k)]);
    ini.EndBatch();
    return settings && !ini.WriteFailed();
}

} // namespace

QString PendingName(const QString& channelFile) { return channelFile + QStringLiteral(".new"); }

QString FileSignature(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    TDigest digest;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 got; (got = file.read(chunk.data(), chunk.size())) > 0;) digest.Add(chunk.constData(), got);
    // Compared as text with the stored one, so the form is fixed: the size in decimal, then 16
    // hexadecimal digits, a digest of 1f being padded with 14 zeros.
    return QString::number(file.size()) + ' ' + QString::number(digest.Value(), 16).rightJustified(16, '0');
}

QStringList SaveSet(TWaveData& engine, const QString& path, const QString& ext,
                    const std::vector<TSetChannel>& channels,
                    const std::function<bool(TIniFile&)>& writeSettings,
                    const std::function<void(int)>& before)
{
    QStringList signatures;
    for (const TSetChannel& c : channels) {
        if (before) before(c.Index);
        const QString name = ChannelFileName(path, c.Index, ext);
        const QString pending = PendingName(name);
        if (WriteSig(engine, pending, c.Record) != 0) {
            // Takes away the pending files of all channels, those not yet written included; the
            // files under their final names have not been touched.
            RemovePending(channels, path, ext);
            return {name};
        }
        // Read back from the pending file; the later rename does not change the contents, so the
        // signature holds under the final name too.
        signatures << FileSignature(pending);
    }
    if (!WriteMainFile(path, signatures, channels, writeSettings)) {
        RemovePending(channels, path, ext);
        return {path};
    }
    // The new set exists from here on: a rename that fails is completed by the next load.
    QStringList unwritten;
    for (const TSetChannel& c : channels) {
        const QString name = ChannelFileName(path, c.Index, ext);
        if (!RenameOver(PendingName(name), name)) unwritten << name;
    }
    return unwritten;
}

QStringList SettleSet(const QString& path, const QString& ext, const QByteArray& mainBytes)
{
    const TIniFile ini(mainBytes, TIniFile::InMemory{});
    QStringList foreign;
    // A main file without the section gives no keys, so nothing is checked and the result is
    // empty.
    for (const QString& key : ini.ReadSection(kFiles)) {
        bool number = false;
        const int i = key.mid(2).toInt(&number);
        // "CH3" gives 3; keys of another form or with an index outside 0 .. kMaxKan - 1 are passed
        // over.
        if (!key.startsWith(QStringLiteral("CH"), Qt::CaseInsensitive) || !number || i < 0 || i >= kMaxKan)
            continue;
        const QString expected = ini.ReadString(kFiles, key, QString());
        const QString name = ChannelFileName(path, i, ext);
        const QString pending = PendingName(name);
        if (FileSignature(name) == expected) continue;
        // The pending file must match the signature itself, so a leftover from another save is not
        // moved in. If the rename fails, the file under the final name is reported below when it
        // exists.
        if (QFile::exists(pending) && FileSignature(pending) == expected && RenameOver(pending, name)) continue;
        if (QFile::exists(name)) foreign << name;  // a missing one switches its channel off
    }
    return foreign;
}
