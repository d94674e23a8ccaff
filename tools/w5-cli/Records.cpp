/*
 * Loads a path into TRecords and provides the helpers that the commands share. ReadRecords tells a
 * set from a single signal file, and both routes end in ReadChannel, which has the samples read
 * into records.Engine and appends a TChannel pointing at them. The TRecords must therefore outlive
 * those pointers, and Channels must not grow once Select has handed out the addresses of its
 * elements.
 */
#include "tools/w5-cli/Records.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

#include "files/SetFile.h"
#include "tools/w5-cli/Commands.h"

namespace {

constexpr int kChannels = 4;
constexpr char kMagic[] = "CSig";

bool StartsWithMagic(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return false;
    // A file shorter than four bytes yields a shorter array and so compares unequal.
    return file.read(4) == QByteArray(kMagic);
}

// "run1_ch1.sigs" is channel index 1 of its set.
int IndexFromName(const QString& path)
{
    // The match is tied to the end of the base name: "a_ch2.sigs" gives 2, while "a_ch2_old.sigs"
    // and "a_ch4.sigs" fall back to 0.
    static const QRegularExpression name(QStringLiteral("_ch([0-3])$"));
    const QRegularExpressionMatch m = name.match(QFileInfo(path).completeBaseName());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool ReadChannel(TRecords& records, const QString& file, int index)
{
    if (!QFileInfo(file).isFile()) {
        Complain(QStringLiteral("Файл не найден или это не файл: ") + file);
        return false;
    }
    // The probe lives only for this if statement, so the file is closed again before ReadSig opens
    // it.
    if (QFile probe(file); !probe.open(QIODevice::ReadOnly)) {
        Complain(QStringLiteral("Файл не читается: ") + file);
        return false;
    }
    // A file the reader refuses has said why, with the window's format message.
    TCompSignal comp = records.Engine.AddCompSignal(0);
    if (ReadSig(records.Engine, file, comp) != 0) return false;
    // Reached only after a successful read, so a refused file adds no entry to Channels. An empty
    // imaginary part marks a real record.
    records.Channels.push_back({index, file, comp.Re, comp.Im->Count > 0 ? 2 : 1});
    return true;
}

bool ReadSet(TRecords& records, const QString& path)
{
    const std::optional<QByteArray> settings = ReadSettingsFile(path);
    if (!settings) return false;
    records.IsSet = true;
    // As the load job: a channel switched on whose file is missing is left out.
    for (int i : ChannelsOn(*settings, kChannels)) {
        const QString file = ChannelFileName(path, i, kSigsExt);
        // A channel file that exists but can't be read fails the whole set, unlike a missing one.
        if (QFile::exists(file) && !ReadChannel(records, file, i)) return false;
    }
    return true;
}

} // namespace

void Complain(const QString& text)
{
    std::fputs(("w5-cli: " + text + '\n').toUtf8().constData(), stderr);
}

bool ReadRecords(const QString& path, TRecords& records)
{
    // A signal file may bear the set's extension too, as the channel files of a set do, so its
    // first bytes decide.
    if (ExtensionOf(path).compare(kSigsExt, Qt::CaseInsensitive) == 0 && QFileInfo(path).isFile() && !StartsWithMagic(path))
        return ReadSet(records, path);
    return ReadChannel(records, path, IndexFromName(path));
}

// Number 3 picks the channel of index 2. A number that no record has gives an empty list, not an
// error.
std::vector<const TChannel*> Select(const TRecords& records, std::optional<int> n)
{
    std::vector<const TChannel*> chosen;
    for (const TChannel& c : records.Channels)
        if (!n || c.Index + 1 == *n) chosen.push_back(&c);
    return chosen;
}

QString ChannelTag(const TChannel& channel) { return QStringLiteral("[%1]").arg(channel.Index + 1); }

void Print(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }

// Compares each record exactly with the first, without tolerance; the sample counts are not
// compared. For an empty list the loop doesn't run, so channels[0] is not touched.
bool SameAxis(const TChosen& channels)
{
    for (const TChannel* c : channels) {
        const TSignal& a = *c->Record;
        const TSignal& b = *channels[0]->Record;
        if (a.SampleRate != b.SampleRate || a.XStep != b.XStep || a.XOrigin != b.XOrigin) {
            Complain(QStringLiteral("Каналы записаны с разными осями: выберите канал (--channel N)"));
            return false;
        }
    }
    return true;
}
