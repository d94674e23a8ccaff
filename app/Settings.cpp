#include "app/Settings.h"

#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "app/MainWindow.h"
#include "controls/Ladders.h"
#include "files/SetFile.h"
#include "platform/ComboBox.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "platform/RadioGroup.h"
#include "platform/SafeWrite.h"
#include "platform/SatInt.h"

namespace {

// As the INI reader: a larger file is no settings file and is never rewritten.
constexpr qint64 kMaxSettingsBytes = qint64(64) << 20;

const QString kForm = QStringLiteral("FORM");
const QString& kLink = kSettingsLink;
const QString& kInit = kSettingsInit;

const QString kTimeDefault = QStringLiteral("20 мс");
const QString kRangeDefault = QStringLiteral("20 мВ");
const QString kDbmDefault = QStringLiteral("100 дБм");

QString Numbered(const char* key, int n) { return QString::fromLatin1(key) + QString::number(n); }

// "number unit" whose number reads as a finite positive value: every scale text must
// be one, or the step buttons would stumble over it on every use.
bool PositiveNumberText(const QString& text)
{
    double value = 0;
    try {
        value = TextToFloat(SplitNumberUnit(text).Number, 0);
    } catch (const EConvertError&) {
        return false;
    }
    return std::isfinite(value) && value > 0;
}

// A sweep time beyond the timebase's limits starts at the nearer limit, as the next
// re-apply of the timebase would bring it there; only a text that reads as no finite
// positive time takes the default.
QString ReadSweep(const TIniFile& ini)
{
    const QString text = ini.ReadString(kInit, "TIME", kTimeDefault);
    if (!PositiveNumberText(text)) return kTimeDefault;
    const double seconds = SweepSeconds(text);
    if (WithinLimits(seconds, kTimeMin, kTimeMax)) return text;
    return FormatWithPrefix(ClampInto(seconds, kTimeMin, kTimeMax), 3, true) + QStringLiteral("с");
}

QString ReadChecked(const TIniFile& ini, const QString& key, const QString& def,
                    bool (*valid)(const QString&))
{
    const QString text = ini.ReadString(kInit, key, def);
    return valid(text) ? text : def;
}

QString ReadDbm(const TIniFile& ini, const QString& key)
{
    const QString text = FixDbmUnit(ini.ReadString(kInit, key, kDbmDefault));
    return PositiveNumberText(text) ? text : kDbmDefault;
}

// An index outside the selector's items leaves it as it is.
void ReadIndex(const TIniFile& ini, const QString& key, TComboBox* box, int def)
{
    const int index = ini.ReadInteger(kInit, key, def);
    if (index >= 0 && index < box->count()) box->SetItemIndex(index);
}

void ReadLink(TfrmOsc& f, const TIniFile& ini)
{
    f.edIPadr->setText(ini.ReadString(kLink, "IP", f.edIPadr->text()));
    f.edUSB->setText(ini.ReadString(kLink, "USB", f.edUSB->text()));
    f.edGPIB->setText(ini.ReadString(kLink, "GPIB", f.edGPIB->text()));
    int iface = ini.ReadInteger(kLink, "INT", 1);
    if (iface < 0) iface = 1;
    if (iface < f.rgIface->Count()) f.rgIface->SetItemIndex(iface);
    f.cbDemo->setChecked(ini.ReadBool(kLink, "DEMO", true));
}

// A spectrum mode unreadable from the file starts in time mode: the mode follows the
// selector, which must not be left without a selection.
void ReadSpectrumMode(TfrmOsc& f, const TIniFile& ini)
{
    int mode = ini.ReadInteger(kInit, "FFT", 0);
    if (mode < 0 || mode >= f.cb_Spec->count()) mode = 0;
    f.cb_Spec->SetItemIndex(mode);
    f.SpecMode = f.cb_Spec->ItemIndex();
}

void ReadScaleTexts(TfrmOsc& f, const TIniFile& ini)
{
    f.edYU->setText(ReadChecked(ini, "edYU", kRangeDefault, PositiveNumberText));
    f.edY->setText(ReadDbm(ini, "edY"));
    for (int i = 0; i < kMaxKan; ++i)
        f.DynY[i] = ReadChecked(ini, Numbered("DynY", i + 1), kRangeDefault, PositiveNumberText);
    for (int i = 0; i < kMaxKan; ++i) f.DynF[i] = ReadDbm(ini, Numbered("DynF", i + 1));
}

void ReadVoltsPerDivision(TfrmOsc& f, const TIniFile& ini)
{
    for (int i = 0; i < kMaxKan; ++i) {
        const double v = ini.ReadFloat(kInit, Numbered("scal", i + 1), 0.1);
        f.ScaleV[i] = std::isfinite(v) && v > 0 ? v : 0.1;
    }
}

// Setting a check box runs its handler only on a change; the automatic ranging's
// handler runs in any case.
void ReadAutoRange(TfrmOsc& f, const TIniFile& ini)
{
    const bool aru = ini.ReadBool(kInit, "ARU", false);
    if (f.cbARU->isChecked() != aru)
        f.cbARU->setChecked(aru);
    else
        f.cbARUSwitch();
}

void ReadTrigger(TfrmOsc& f, const TIniFile& ini)
{
    const double level = ini.ReadFloat(kInit, "tbTrig", 500.0);
    const int value = std::isnan(level) ? 500 : std::clamp(RoundHalfAway(level), 1, 1000);
    f.tbTrig->setValue(value);
}

void ReadInit(TfrmOsc& f, const TIniFile& ini)
{
    ReadIndex(ini, "Band", f.cbBand, 0);
    f.edTime->setText(ReadSweep(ini));
    f.cbCont->setChecked(ini.ReadBool(kInit, "Cont", true));
    ReadSpectrumMode(f, ini);
    ReadScaleTexts(f, ini);
    f.LastScaleT.clear();
    f.LastScaleF.clear();
    ReadVoltsPerDivision(f, ini);
    ReadAutoRange(f, ini);
    f.cbAuScale->setChecked(ini.ReadBool(kInit, "AuScale", false));
    ReadTrigger(f, ini);
    f.edScaleX->setText(ini.ReadString(kInit, "edX", f.edScaleX->text()));
    f.edSX->setText(ini.ReadString(kInit, "sxX", f.edSX->text()));
    f.swACH->setChecked(ini.ReadBool(kInit, "swAFC", false));
    ReadIndex(ini, "Math", f.cbMath, 0);
    ini.ReadInteger(kInit, "CH", 0);  // kept in the file for its readers, not applied
    for (int i = 0; i < f.nKan; ++i)
        f.KanOn[i] = ini.ReadBool(kInit, ChannelOnKey(i), f.KanOn[i] != 0) ? 1 : 0;
}

void WriteInit(TfrmOsc& f, TIniFile& ini)
{
    ini.WriteInteger(kInit, "Band", f.cbBand->ItemIndex());
    ini.WriteString(kInit, "TIME", f.edTime->text());
    ini.WriteBool(kInit, "Cont", f.cbCont->isChecked());
    ini.WriteString(kInit, "edYU", f.edYU->text());
    ini.WriteString(kInit, "edY", f.edY->text());
    for (int i = 0; i < kMaxKan; ++i) ini.WriteString(kInit, Numbered("DynY", i + 1), f.DynY[i]);
    for (int i = 0; i < kMaxKan; ++i) ini.WriteString(kInit, Numbered("DynF", i + 1), f.DynF[i]);
    ini.WriteString(kInit, "DynT2", f.LastScaleF);
    for (int i = 0; i < kMaxKan; ++i) ini.WriteFloat(kInit, Numbered("scal", i + 1), f.ScaleV[i]);
    ini.WriteBool(kInit, "ARU", f.cbARU->isChecked());
    ini.WriteBool(kInit, "AuScale", f.cbAuScale->isChecked());
    ini.WriteFloat(kInit, "tbTrig", f.tbTrig->value());
    ini.WriteString(kInit, "edX", f.edScaleX->text());
    ini.WriteString(kInit, "sxX", f.edSX->text());
    ini.WriteInteger(kInit, "FFT", f.cb_Spec->ItemIndex());
    ini.WriteBool(kInit, "swAFC", f.swACH->isChecked());
    ini.WriteInteger(kInit, "Math", f.cbMath->ItemIndex());
    ini.WriteInteger(kInit, "CH", f.cbKan->ItemIndex());
    for (int i = 0; i < f.nKan; ++i) ini.WriteBool(kInit, ChannelOnKey(i), f.KanOn[i] != 0);
}

bool Resizable(const QWidget* window) { return window->minimumSize() != window->maximumSize(); }

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

// Pulled back to 50 pixels before the far edge; a position far beyond the near edge
// comes back to the screen's width before it, so that no later sum overflows.
int PullBack(int value, int extent)
{
    if (value >= extent - 50) value = extent - 50;
    return std::max(value, -extent);
}

int ClampSize(int value, int extent, int minimum)
{
    if (value >= extent - 50) value = extent - 50;
    return std::max(value, minimum);
}

// At least this much of a window must lie on some screen for the user to grab it.
constexpr int kGrip = 50;

bool Reachable(const QRect& frame)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect on = frame.intersected(screen->geometry());
        if (on.width() >= kGrip && on.height() >= kGrip) return true;
    }
    return false;
}

// The centre of the primary screen: where a window without a usable saved place opens.
QPoint Centred(const QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {0, 0};
    return screen->availableGeometry().center() - QRect(QPoint(), window->size()).center();
}

} // namespace

// Only a text that ends in the old unit loses its "В": any other text would shrink by
// a character on every start.
QString FixDbmUnit(const QString& text)
{
    if (!text.endsWith(QStringLiteral("дБмВ"))) return text;
    return text.left(text.size() - 1);
}

void LoadFormPos(TIniFile& ini, const QString& section, QWidget* window)
{
    const QSize screen = ScreenSize();
    if (Resizable(window)) {
        const QSize least = window->minimumSize();
        const int w = ClampSize(ini.ReadInteger(section, "Width", window->width()), screen.width(),
                                least.width());
        const int h = ClampSize(ini.ReadInteger(section, "Height", window->height()),
                                screen.height(), least.height());
        window->resize(w, h);
    }
    // Before its first showing a window has no place yet: on the first start, or when
    // the saved place lies off every screen, it opens centred.
    const bool saved = ini.ValueExists(section, "Left") || ini.ValueExists(section, "Top");
    const int left = PullBack(ini.ReadInteger(section, "Left", window->pos().x()), screen.width());
    const int top = PullBack(ini.ReadInteger(section, "Top", window->pos().y()), screen.height());
    const QPoint place(left, top);
    window->move(saved && Reachable(QRect(place, window->size())) ? place : Centred(window));
}

void SaveFormPos(TIniFile& ini, const QString& section, QWidget* window)
{
    ini.WriteInteger(section, "Left", window->pos().x());
    ini.WriteInteger(section, "Top", window->pos().y());
    if (!Resizable(window)) return;
    ini.WriteInteger(section, "Width", window->width());
    ini.WriteInteger(section, "Height", window->height());
}

namespace {

void ApplySettings(TfrmOsc& form, TIniFile& ini, QWidget* window, bool withGeometry)
{
    if (withGeometry && window) LoadFormPos(ini, kForm, window);
    ReadLink(form, ini);
    ReadInit(form, ini);
}

} // namespace

void LoadSettings(TfrmOsc& form, const QString& fileName, QWidget* window, bool withGeometry)
{
    TIniFile ini(fileName);
    ApplySettings(form, ini, window, withGeometry);
}

void LoadSettingsFrom(TfrmOsc& form, const QByteArray& bytes, QWidget* window, bool withGeometry)
{
    TIniFile ini(bytes, TIniFile::InMemory{});
    ApplySettings(form, ini, window, withGeometry);
}

void WriteSettings(TfrmOsc& form, TIniFile& ini, QWidget* window)
{
    ini.BeginBatch();
    if (window) SaveFormPos(ini, kForm, window);
    ini.WriteString(kLink, "IP", form.edIPadr->text());
    ini.WriteString(kLink, "USB", form.edUSB->text());
    ini.WriteString(kLink, "GPIB", form.edGPIB->text());
    ini.WriteInteger(kLink, "INT", form.rgIface->ItemIndex());
    ini.WriteBool(kLink, "DEMO", form.cbDemo->isChecked());
    WriteInit(form, ini);
    ini.EndBatch();
}

bool SaveSettings(TfrmOsc& form, const QString& fileName, QWidget* window)
{
    TIniFile ini(fileName);
    WriteSettings(form, ini, window);
    return !ini.WriteFailed();
}

bool SaveSettingsIfChanged(TfrmOsc& form, const QString& fileName, QWidget* window)
{
    QFile file(fileName);
    const QByteArray before = file.open(QIODevice::ReadOnly) ? file.read(kMaxSettingsBytes + 1) : QByteArray();
    if (before.size() > kMaxSettingsBytes) return false;
    const QByteArray after = SettingsText(form, before, window);
    return after == before || WriteWholeFile(fileName, after);
}

QByteArray SettingsText(TfrmOsc& form, const QByteArray& before, QWidget* window)
{
    TIniFile ini(before, TIniFile::InMemory{});
    WriteSettings(form, ini, window);
    return ini.Contents();
}
