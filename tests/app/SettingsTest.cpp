// The settings file: what is saved comes back and is applied; bad files start with
// defaults; the window's geometry stays on the screen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>

#include "app/Settings.h"
#include "platform/IniFile.h"
#include "platform/ComboBox.h"
#include "platform/Cp1251.h"
#include "platform/RadioGroup.h"
#include "tests/app/IniText.h"
#include "tests/common/FakeDialogs.h"
#include "tests/common/WindowFixture.h"

namespace {

// The four entries of each array differ, so a value saved or loaded under a neighbour's key shows
// up when whole arrays are compared.
const std::array<QString, 4> kDynY{"200 мВ", "400 мВ", "1 В", "2 В"};
const std::array<QString, 4> kDynF{"60 дБм", "70 дБм", "80 дБм", "90 дБм"};
const std::array<double, 4> kScales{0.05, 0.1, 0.25, 1.0};

// Sets the controls and fields directly, without any file. Many values differ from the ones a
// window without a settings file starts with (500 мкс against 20 мс, interface 0 against 1), so a
// key that is not loaded cannot pass as restored.
void SetEverything(TfrmOsc& f)
{
    f.edIPadr->setText("10.1.2.3");
    f.edUSB->setText("0x1::0x2::3");
    f.edGPIB->setText("7");
    f.rgIface->SetItemIndex(0);
    f.cbBand->SetItemIndex(2);
    f.edTime->setText("500 мкс");
    f.cbCont->setChecked(false);
    f.cb_Spec->SetItemIndex(2);
    f.edYU->setText("1 В");
    f.edY->setText("80 дБм");
    f.DynY = kDynY;
    f.DynF = kDynF;
    f.ScaleV = kScales;
    // This text does not travel: the round trip expects it to be empty in the window that loads
    // the file.
    f.LastScaleF = "90 дБм";
    f.cbARU->setChecked(true);
    f.cbAuScale->setChecked(true);
    f.tbTrig->setValue(733);
    f.edScaleX->setText("40 мс");
    f.edSX->setText("20 мкс");
    f.swACH->setChecked(true);
    f.cbMath->SetItemIndex(3);
    f.KanOn[0] = 1;
    f.KanOn[1] = 0;
    // The expected key list ends with CH0On and CH1On, so this third flag is set only to show that
    // it is not carried over.
    f.KanOn[2] = 1;
    f.cbDemo->setChecked(false);
}

// The whole screen, without regard to panels or task bars; the limits on a restored place and size
// are counted from it, while centring uses the available area.
QSize Screen() { return QGuiApplication::primaryScreen()->geometry().size(); }

} // namespace

// One window saves and a second one loads, so a value can reach the second only through the file.
// A new setting needs a value in SetEverything, its key in the list below and a check after the
// load.
TEST(Settings, RoundTripRestoresAndAppliesEveryValueInTheFileOrder)
{
    WindowFixture a;
    SetEverything(a.Form());
    const QString path = a.File("run.prms");
    SaveSettings(a.Form(), path, &a.Form());

    // The lists are compared element by element, so the order of the keys matters as much as their
    // presence: moving a write within the save fails here.
    const QStringList expected{
        "FORM/Left", "FORM/Top", "FORM/Width", "FORM/Height", "LINK/IP", "LINK/USB", "LINK/GPIB",
        "LINK/INT", "LINK/DEMO", "INIT/Band", "INIT/TIME", "INIT/Cont", "INIT/edYU", "INIT/edY", "INIT/DynY1",
        "INIT/DynY2", "INIT/DynY3", "INIT/DynY4", "INIT/DynF1", "INIT/DynF2", "INIT/DynF3",
        "INIT/DynF4", "INIT/DynT2", "INIT/scal1", "INIT/scal2", "INIT/scal3", "INIT/scal4",
        "INIT/ARU", "INIT/AuScale", "INIT/tbTrig", "INIT/edX", "INIT/sxX", "INIT/FFT",
        "INIT/swAFC", "INIT/Math", "INIT/CH", "INIT/CH0On", "INIT/CH1On"};
    EXPECT_EQ(IniKeys(path), expected);

    WindowFixture b;
    // Cleared first, because the saving window had 1 here: if the load took a third channel from
    // the file, the check at the end would see it.
    b->KanOn[2] = 0;
    // With false as the last argument the load leaves the window's place and size alone.
    LoadSettings(b.Form(), path, &b.Form(), false);
    EXPECT_EQ(b->edIPadr->text(), "10.1.2.3");
    EXPECT_EQ(b->edUSB->text(), "0x1::0x2::3");
    EXPECT_EQ(b->edGPIB->text(), "7");
    EXPECT_EQ(b->rgIface->ItemIndex(), 0);
    EXPECT_FALSE(b->cbDemo->isChecked());
    EXPECT_EQ(b->cbBand->ItemIndex(), 2);
    EXPECT_EQ(b->edTime->text(), "500 мкс");
    EXPECT_FALSE(b->cbCont->isChecked());
    EXPECT_EQ(b->cb_Spec->ItemIndex(), 2);
    EXPECT_EQ(b->SpecMode, 2);
    EXPECT_EQ(b->DynY, kDynY);
    EXPECT_EQ(b->DynF, kDynF);
    EXPECT_EQ(b->ScaleV, kScales);
    EXPECT_TRUE(b->LastScaleF.isEmpty());
    EXPECT_TRUE(b->cbARU->isChecked());
    EXPECT_TRUE(b->cbAuScale->isChecked());
    EXPECT_EQ(b->tbTrig->value(), 733);
    EXPECT_EQ(b->edScaleX->text(), "40 мс");
    EXPECT_EQ(b->edSX->text(), "20 мкс");
    EXPECT_TRUE(b->swACH->isChecked());
    EXPECT_EQ(b->cbMath->ItemIndex(), 3);
    EXPECT_EQ(b->KanOn[0], 1);
    EXPECT_EQ(b->KanOn[1], 0);
    EXPECT_EQ(b->KanOn[2], 0) << "only the channels of this build are kept";
}

// The fuzz targets check the settings in memory: the bytes must be those a save leaves,
// over no file as over one with text of its own.
TEST(Settings, TextInMemoryIsWhatASaveWrites)
{
    WindowFixture w;
    SetEverything(w.Form());
    const QString path = w.File("osc.ini");
    // The empty text stands for a missing file. The other holds a comment, a line without a key
    // and a foreign section, because the result of a save depends on what the file held before;
    // that is why SettingsText takes the earlier bytes too.
    for (const QByteArray& before :
         {QByteArray(), QByteArray("; kept\n[INIT]\nTIME=1 c\nodd line\n[OTHER]\nx=1\n")}) {
        SCOPED_TRACE(before.toStdString());
        // Without this the second pass would still find the file of the first, and the empty case
        // must start with no file at all.
        QFile::remove(path);
        if (!before.isEmpty()) WriteBytes(path, before);
        ASSERT_TRUE(SaveSettings(w.Form(), path, &w.Form()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Compared as raw bytes, so encoding and line ends have to agree as well, not only keys
        // and values.
        EXPECT_EQ(f.readAll(), SettingsText(w.Form(), before, &w.Form()));
    }
}

TEST(Settings, OldDbmVoltUnitLosesItsLastLetter)
{
    // The letter goes only when the text ends in the whole old unit: \"1 В\" ends in the same
    // letter and stays, and \"70 дБмВxyz\" has the unit in the middle and stays too.
    for (const auto& [in, out] : std::vector<std::pair<QString, QString>>{
             {"100 дБмВ", "100 дБм"}, {"100 дБм", "100 дБм"}, {"1 В", "1 В"}, {"", ""},
             {"70 дБмВxyz", "70 дБмВxyz"}})
        EXPECT_EQ(FixDbmUnit(in), out) << in.toStdString();

    WindowFixture w;
    const QString path = w.File("old.prms");
    // The same correction seen through a load. Keys count from 1 and the array from 0, so DynF1
    // lands in DynF[0] and DynF4 in DynF[3]; DynY1 holds volts and must come through unchanged.
    WriteIni(path, "[INIT]\nedY=100 дБмВ\nDynF1=90 дБмВ\nDynF4=60 дБмВ\nDynY1=1 В\n");
    LoadSettings(w.Form(), path, &w.Form(), false);
    EXPECT_EQ(w->edY->text(), "100 дБм");
    EXPECT_EQ(w->DynF[0], "90 дБм");
    EXPECT_EQ(w->DynF[3], "60 дБм");
    EXPECT_EQ(w->DynY[0], "1 В");
}

// What one start saves, the next must read back as it was: values at the edge of what
// the file's texts hold, and a text that merely contains the old unit.
TEST(Settings, EdgeValuesComeBackOnEveryStart)
{
    WindowFixture w;
    const QString path = w.File("edge.ini");
    // The first scale is the largest finite double and has to survive; the second is negative and
    // gives way to the default 0.1.
    WriteIni(path, "[INIT]\nscal3=1.7976931348623157e308\nscal4=-1\nedY=70 дБмВxyz\n");
    QByteArray saved;
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        LoadSettings(w.Form(), path, &w.Form(), false);
        // Guards the digits written. Cut to 1.79769313486e308 the value would fail this
        // comparison; rounded up to 1.79769313486232e308 it would read back as infinity, which a
        // load replaces by 0.1.
        EXPECT_GT(w->ScaleV[2], 1.79769313486e308);
        EXPECT_EQ(w->ScaleV[3], 0.1);
        EXPECT_EQ(w->edY->text(), "70 дБмВxyz");
        SaveSettings(w.Form(), path, nullptr);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        // The first pass reads the handwritten file, so there is no earlier save to compare with.
        // From the second pass on, saving what was just loaded must give identical bytes.
        if (start > 0) {
            EXPECT_EQ(now, saved);
        }
        saved = now;
    }
}

TEST(Settings, GeometryIsPulledBackOntoTheScreenAndKeptWhenNotAsked)
{
    WindowFixture w;
    const QSize s = Screen();
    const QString path = w.File("geo.ini");

    WriteIni(path, "[FORM]\nLeft=100000\nTop=100000\nWidth=100000\nHeight=100000\n");
    LoadSettings(w.Form(), path, &w.Form(), true);
    // Place and size share one limit, the screen less 50 pixels on each axis: on a screen of 1000
    // x 800 the 100000 of the file becomes 950 and 750. At least a 50 pixel corner of the window
    // thus stays on the screen.
    EXPECT_EQ(w->pos(), QPoint(s.width() - 50, s.height() - 50));
    EXPECT_EQ(w->size(), QSize(s.width() - 50, s.height() - 50));

    // Left and Top are reasonable in both texts, so only the size is corrected and the place must
    // come through as written.
    for (const char* small : {"Width=-500\nHeight=0\n", "Width=500\nHeight=300\n"}) {
        SCOPED_TRACE(small);
        WriteIni(path, QString("[FORM]\nLeft=20\nTop=30\n") + small);
        LoadSettings(w.Form(), path, &w.Form(), true);
        EXPECT_EQ(w->pos(), QPoint(20, 30));
        EXPECT_EQ(w->size(), w->minimumSize()) << "a size below the minimum gives the minimum";
    }

    // The window stands at 20, 30 by now, away from the 300, 200 written next, so a load that
    // moved it would be noticed.
    const QPoint pos = w->pos();
    const QSize size = w->size();
    WriteIni(path, "[FORM]\nLeft=300\nTop=200\nWidth=500\nHeight=400\n");
    LoadSettings(w.Form(), path, &w.Form(), false);
    EXPECT_EQ(w->pos(), pos);
    EXPECT_EQ(w->size(), size);
}

// Uses QRect::center() for both rectangles so that the rounding matches Qt's: a window 700 wide
// has its centre at 349, not 350.
QPoint CentreFor(const QSize& window)
{
    return QGuiApplication::primaryScreen()->availableGeometry().center() -
           QRect(QPoint(), window).center();
}

TEST(Settings, FirstStartCentresTheWindowAndAnOffScreenPlaceComesBack)
{
    struct Place {
        const char* Form;
        bool Centred;
        QPoint Kept;  // where a reachable saved place puts the window
    };
    // One missing or unusable coordinate is enough to centre the window on both axes: Left=-800
    // drops the good Top=40 as well. A saved size without a place also centres.
    for (const Place c : {Place{"", true, {}},
                          Place{"Width=700\nHeight=650\n", true, {}},
                          Place{"Left=-2147483648\nTop=40\n", true, {}},
                          Place{"Left=-800\nTop=40\n", true, {}},
                          Place{"Left=40\nTop=-2147483648\n", true, {}},
                          Place{"Left=700\nTop=40\nWidth=700\n", false, {700, 40}},
                          Place{"Left=35\nTop=45\n", false, {35, 45}}}) {
        SCOPED_TRACE(c.Form);
        // The window is not shown yet, which leaves time to put OSC.ini in place before Show; the
        // other tests with a prepared start file keep the same order.
        WindowFixture w(NoDemoData, false);
        WriteIni(w.File("OSC.ini"), QString("[FORM]\n") + QString::fromUtf8(c.Form));
        w.Show();
        EXPECT_EQ(w->pos(), c.Centred ? CentreFor(w->size()) : c.Kept);
        const QPoint place = w->pos();
        // The settings are written while the window is destroyed, so the file can be read only
        // after this.
        w.Destroy();
        TIniFile ini(w.File("OSC.ini"));
        // The file must now hold where the window really stood, not the unusable value it started
        // with; -1 would reveal a key that was not written.
        EXPECT_EQ(QPoint(ini.ReadInteger("FORM", "Left", -1), ini.ReadInteger("FORM", "Top", -1)),
                  place)
            << "the real place is saved";
    }
}

TEST(Settings, FirstStartWithoutFileShowsTheDesignedValuesAndWritesThemOnExit)
{
    WindowFixture w;
    EXPECT_EQ(w->edTime->text(), "20 мс");
    EXPECT_EQ(w->edYU->text(), "20 мВ");
    EXPECT_EQ(w->edY->text(), "100 дБм");
    EXPECT_EQ(w->rgIface->ItemIndex(), 1) << "USB";
    EXPECT_TRUE(w->cbCont->isChecked());
    EXPECT_EQ(w->cb_Spec->ItemIndex(), 0);
    EXPECT_EQ(w->SpecMode, 0);

    w.Destroy();
    const QStringList keys = IniKeys(w.File("OSC.ini"));
    EXPECT_TRUE(keys.contains("INIT/TIME"));
    EXPECT_TRUE(keys.contains("FORM/Width"));
}

// The trigger level is the only result that varies between the cases; all other expectations in
// the loop are common to them.
struct BadFile {
    const char* Name;
    QByteArray Bytes;
    int Trigger;  // the trigger level that results
};

// The factor 37 is odd, so the sequence (11, 48, 85 and so on) runs through all 256 byte values
// before it repeats, 16 times in 4096 bytes. Being fixed, it fails the same way on each run.
QByteArray Binary()
{
    QByteArray b;
    for (int i = 0; i < 4096; ++i) b.append(static_cast<char>((i * 37 + 11) & 0xFF));
    return b;
}

TEST(Settings, CorruptOrAbsurdFileStartsWithDefaults)
{
    // The trigger shows two kinds of repair: text that is no number gives the default 500, while a
    // number out of range goes to the nearer limit, 1e308 to 1000 and -7 to 1. Indexes out of
    // range, such as FFT=-5 or FFT=3, fall back to the default item instead.
    const std::vector<BadFile> cases{
        {"empty", QByteArray(), 500},
        {"binary", Binary(), 500},
        {"other sections only", "[FOO]\nx=1\n[BAR]\n", 500},
        {"garbled texts",
         cp1251::FromUnicode("[INIT]\nTIME=яяяя\nedYU=абв мВ\nedY=xx дБм\nDynY2=,, В\n"
                             "DynF3=\xFF\xFE дБм\ntbTrig=много\nscal1=abc\n"),
         500},
        {"absurd numbers",
         "[FORM]\nLeft=-2147483648\nTop=2147483647\nWidth=-500\nHeight=99999999999\n"
         "[LINK]\nINT=7\n[INIT]\nBand=99999999999\nFFT=-5\nMath=1000\nTIME=1e300 с\n"
         "edYU=-4 В\nedY=0 дБм\nDynY1=nan мВ\nDynF2=inf дБм\ntbTrig=1e308\n"
         "scal1=-3\nscal2=nan\nscal3=inf\nscal4=0\n",
         1000},
        {"low trigger", "[INIT]\ntbTrig=-7\nFFT=3\nTIME=0 мс\n", 1},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears messages left by earlier tests or cases, since the loop ends by demanding that a
        // bad file brings up no message.
        FakeDialogs::Instance().Reset();
        WindowFixture w(NoDemoData, false);
        WriteBytes(w.File("OSC.ini"), c.Bytes);
        w.Show();
        EXPECT_EQ(w->edTime->text(), "20 мс");
        EXPECT_EQ(w->Fs, 50000.0);
        EXPECT_EQ(w->edYU->text(), "20 мВ");
        EXPECT_EQ(w->edY->text(), "100 дБм");
        EXPECT_EQ(w->DynY, (std::array<QString, 4>{"20 мВ", "20 мВ", "20 мВ", "20 мВ"}));
        EXPECT_EQ(w->DynF[1], "100 дБм");
        EXPECT_EQ(w->DynF[2], "100 дБм");
        EXPECT_EQ(w->ScaleV, (std::array<double, 4>{0.1, 0.1, 0.1, 0.1}));
        EXPECT_EQ(w->cbBand->ItemIndex(), 0);
        EXPECT_EQ(w->cb_Spec->ItemIndex(), 0);
        EXPECT_EQ(w->SpecMode, 0);
        EXPECT_EQ(w->cbMath->ItemIndex(), 0);
        EXPECT_EQ(w->rgIface->ItemIndex(), 1);
        EXPECT_EQ(w->tbTrig->value(), c.Trigger);
        // Only bounds are checked here, because the cases ask for different sizes and places, or
        // for none.
        EXPECT_GT(w->width(), 0);
        EXPECT_LE(w->width(), Screen().width() - 50);
        EXPECT_LE(w->pos().y(), Screen().height() - 50);
        ASSERT_NE(w->CurSig, nullptr);
        EXPECT_EQ(w->CurSig, w->SigT[0]);
        EXPECT_TRUE(FakeDialogs::Instance().Messages().empty());
    }
}

// A settings file of 100 MiB is no settings file: the window starts with its designed
// values at once and leaves the file as it was.
TEST(Settings, HugeFileIsIgnoredAndLeftAlone)
{
    WindowFixture w(NoDemoData, false);
    {
        // The block closes the file before the window is shown and reads it.
        QFile f(w.File("OSC.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The start of the file is a valid setting on purpose: had it been read, the timebase
        // field would show 1 мс instead of 20 мс.
        f.write(cp1251::FromUnicode("[INIT]\r\nTIME=1 мс\r\n"));
        ASSERT_TRUE(f.resize(qint64(100) << 20));  // sparse
    }
    w.Show();
    EXPECT_EQ(w->edTime->text(), "20 мс");
    ASSERT_NE(w->CurSig, nullptr);
    // Closing normally saves, so size and first bytes are checked only afterwards: a save would
    // have replaced or shortened the file.
    w.Destroy();
    QFile f(w.File("OSC.ini"));
    EXPECT_EQ(f.size(), qint64(100) << 20);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(8).startsWith("[INIT]"));
}

TEST(Settings, UnwritableProgramFolderKeepsWorkingWithoutKeepingSettings)
{
    // A folder where "OSC.ini" is a folder itself: neither read nor written, whoever runs.
    FakeDialogs::Instance().Reset();
    WindowFixture w(NoDemoData, false);
    // Must come before Show, so that both the load at the start and the save at the end meet the
    // folder.
    ASSERT_TRUE(QDir(w.Dir()).mkdir("OSC.ini"));
    w.Show();
    EXPECT_EQ(w->edTime->text(), "20 мс");
    ASSERT_NE(w->CurSig, nullptr);
    // A changed value gives the save on exit something to lose; it must fail without a message and
    // leave the folder in place.
    w->edGPIB->setText("9");
    w.Destroy();
    EXPECT_TRUE(QFileInfo(w.File("OSC.ini")).isDir());
    EXPECT_TRUE(FakeDialogs::Instance().Messages().empty());
}
