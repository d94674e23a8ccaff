/*
 * Feeds each pass's measurements into MeasStats and lays the totals out as a text table.
 * FollowStatistics collects while the acquisition runs, whether or not the panel is shown;
 * WriteStatistics makes the text for a visible panel. Opening the panel builds the same text at
 * once, so what was counted while it was hidden appears immediately.
 */
#include "acquisition/StatsPanel.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "acquisition/MeasureStats.h"
#include "dsp/Measurements.h"
#include "app/MainWindow.h"
#include "wavelib/Engine.h"
#include "platform/ReadoutLabel.h"

namespace {

struct TValueName {
    const char* Name;
    const char* Unit;
};
// The order must match that of StatValues, as one value index selects both the name here and the
// statistic.
constexpr TValueName kValues[kStatValues] = {
    {"F", "Гц"}, {"T", "с"}, {"Uпп", "В"}, {"Uскз", "В"}, {"tнар", "с"}};

constexpr int kNameWidth = 10;
constexpr int kColumnWidth = 11;

// A longer text is not cut: it pushes the rest of its line to the right.
QString Column(const QString& text) { return text.leftJustified(kColumnWidth); }

QString Number(double x, const char* unit)
{
    return FormatWithPrefix(x, 4, true) + QString::fromUtf8(unit);
}

QString Line(int channel, int value, const TRunningStat& s)
{
    const TValueName& v = kValues[value];
    QString line = (QStringLiteral("[%1] ").arg(channel + 1) + QString::fromUtf8(v.Name))
                       .leftJustified(kNameWidth);
    if (s.Count() == 0) return line + Column(QStringLiteral("—"));
    line += Column(Number(s.Current(), v.Unit)) + Column(Number(s.Min(), v.Unit)) +
            Column(Number(s.Max(), v.Unit)) + Column(Number(s.Mean(), v.Unit));
    const auto sigma = s.Sigma();
    // After a single pass the other columns hold numbers and this one a dash.
    line += Column(sigma ? Number(*sigma, v.Unit) : QStringLiteral("—"));
    return line + QString::number(s.Count());
}

} // namespace

QString StatisticsText(const TMeasureStats& stats, const uint8_t* kanOn, int channels)
{
    QString text = QString().leftJustified(kNameWidth);
    for (const char* head : {"текущее", "мин", "макс", "среднее", "σ"})
        text += Column(QString::fromUtf8(head));
    text += QStringLiteral("n");
    for (int i = 0; i < channels && i < kStatChannels; ++i) {
        if (!kanOn[i]) continue;
        for (int v = 0; v < kStatValues; ++v) text += QLatin1Char('\n') + Line(i, v, stats.Of(i, v));
    }
    return text;
}

void FollowStatistics(TfrmOsc& f, int channel, const TMeasurements& m)
{
    if (!f.Running()) return;
    TStatsCondition now;
    // The rate, not the field's text: a value being typed there changes nothing yet.
    now.SampleRate = f.Fs;
    for (int i = 0; i < kStatChannels; ++i) now.Range[i] = f.ScaleV[i];
    now.SpecMode = f.SpecMode;
    // Follow goes before Add, so that after a change this pass is the first of the new statistics.
    // The condition holds the ranges of all channels: a new range on one restarts the others too.
    f.MeasStats.Follow(now);
    f.MeasStats.Add(channel, m);
}

void WriteStatistics(TfrmOsc& f)
{
    if (f.pnStat->isHidden()) return;
    const QString text = StatisticsText(f.MeasStats, f.KanOn, f.nKan);
    ShowReadout(f.LbStatMeas, text);
}

void TfrmOsc::ConnectStatistics()
{
    connect(btStat, &QPushButton::toggled, this, [this](bool on) { btStatClick(on); });
    connect(btStatReset, &QPushButton::clicked, this, [this] { btStatResetClick(); });
}

void TfrmOsc::btStatClick(bool on)
{
    pnStat->setVisible(on);
    // setChecked fires toggled and enters this method again; the comparison ends that after one
    // round.
    if (btStat->isChecked() != on) btStat->setChecked(on);
    LbStatMeas->setText(StatisticsText(MeasStats, KanOn, nKan));
    FormResize();
}

void TfrmOsc::btStatResetClick()
{
    MeasStats.Reset();
    WriteStatistics(*this);
}
