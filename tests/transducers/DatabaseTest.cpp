// Reading the database: responses, correction curves and the rebuild of the selectors.
#include <gtest/gtest.h>

#include <cmath>

#include "acquisition/Processing.h"
#include "platform/ComboBox.h"
#include "tests/transducers/AfcFiles.h"
#include "transducers/Curve.h"
#include "transducers/Rebuild.h"

using afc::PointText;

namespace {

// Follows the text of an AFC.ini through the code that reads it: ReadResponse() takes the points
// as text, BuildCurve() turns them into a flat list of frequency and level pairs, AfcValue() reads
// a level from that list, and Rebuild() fills the four channel selectors and their curves. The
// save tests go the other way and check that keys which the editor does not show survive. The
// files live in memory, and an empty curve means no correction throughout.
QStringList Items(const TComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

// Takes the body of a section without its header. kDecibel is the unit used when the section has
// no db key.
std::vector<float> CurveOf(const QString& section)
{
    DotLocale locale;
    const auto ini = MemoryAfc("[p_1]\n" + section);
    return afc::BuildCurve(afc::ReadResponse(*ini, "p_1", afc::kDecibel));
}

struct Selectors {
    std::array<TComboBox, afc::kChannels> boxes;
    // One pointer for each of the kChannels boxes: with more channels than entries here, the rest
    // would be null.
    std::array<TComboBox*, afc::kChannels> ptrs{&boxes[0], &boxes[1], &boxes[2], &boxes[3]};
    std::array<std::vector<float>, afc::kChannels> curves;
    void Rebuild(const TIniFile& ini) { afc::Rebuild(ini, ptrs, curves); }
};

} // namespace

TEST(AfcResponse, PointsAreReadUpToTheFirstIncompletePair)
{
    // Points are numbered from 1 and reading stops at the first number that lacks its f or its a,
    // so a section beginning with f2 has none.
    const struct {
        const char* section;
        size_t points;
    } cases[] = {
        {"f1=1\na1=2\nf2=3\n", 1},
        {"f2=3\na2=4\n", 0},
        {"f1=1\na1=2\nf3=5\na3=6\n", 1},
        {"F1=1\nA1=2\nf2=\na2=\n", 2},  // keys ignore case; empty values still count
    };
    for (const auto& c : cases) {
        const auto ini = MemoryAfc(QString("[p_1]\n") + c.section);
        EXPECT_EQ(afc::ReadResponse(*ini, "p_1", 0).Points.size(), c.points) << c.section;
    }
    // A section that does not exist hands back the caller's default unit.
    const auto missing = MemoryAfc("");
    EXPECT_EQ(afc::ReadResponse(*missing, "p_1", afc::kNoUnit).Unit, afc::kNoUnit);
    EXPECT_EQ(afc::ReadResponse(*missing, "p_1", afc::kDecibel).Unit, afc::kDecibel);
}

TEST(AfcResponse, ReadersStopAtTheirBoundsAndSaySo)
{
    // Cut tells a full list from a shortened one: at exactly kMaxPoints it is false, and one point
    // more sets it while the size stays the same.
    for (int points : {afc::kMaxPoints, afc::kMaxPoints + 1}) {
        QString section = "[p_1]\n";
        for (int n = 1; n <= points; ++n) section += QString("f%1=%1\na%1=0\n").arg(n);
        const afc::Response r = afc::ReadResponse(*MemoryAfc(section), "p_1", 0);
        EXPECT_EQ(r.Points.size(), size_t(afc::kMaxPoints));
        EXPECT_EQ(r.Cut, points > afc::kMaxPoints);
        EXPECT_EQ(r.Points.back().F, QString::number(afc::kMaxPoints));
    }
    for (int transducers : {afc::kMaxTransducers, afc::kMaxTransducers + 1}) {
        QString text = "[INIT]\n1=Нет\n";
        // Each transducer also gets a twin section that differs only in case. With N transducers
        // the file has 2N + 1 sections, INIT included, yet N of them count against the bound.
        for (int i = 0; i < transducers; ++i) text += QString("[p_%1]\nType=p\nSN=%1\n[P_%1]\n").arg(i);
        const afc::Listing l = afc::ListTransducers(*MemoryAfc(text), true);
        ASSERT_EQ(l.Keys.size(), afc::kMaxTransducers) << "INIT and repeated names are not counted";
        EXPECT_EQ(l.Cut, transducers > afc::kMaxTransducers);
        EXPECT_EQ(l.Keys.back(), QString("p_%1").arg(afc::kMaxTransducers - 1));
        EXPECT_EQ(l.Identities.back().SN, QString::number(afc::kMaxTransducers - 1));
        EXPECT_EQ(l.Identities.back().Date, "");
    }
}

namespace {

// Saves p_1 as the editor does (what the section holds besides the response is read,
// the section erased and written anew) with `shown` as the response, and returns the
// keys of the saved section.
QStringList SaveOver(TIniFile& ini, const std::vector<PointText>& shown)
{
    // Has to come before the erase, which would take the keys to be carried over with it.
    const afc::StoredRest rest = afc::ReadStoredRest(ini, "p_1");
    ini.EraseSection("p_1");
    const afc::Response response{afc::kDecibel, shown};
    afc::WriteTransducer(ini, {"p", "1", "", ""}, &response, rest);
    return ini.ReadSection("p_1");
}

} // namespace

TEST(AfcSave, KeysThatTheEditorDoesNotShowAreCarriedOver)
{
    const QString stored = "[p_1]\nType=p\nSN=1\ndb=1\nOwner=лаб. 3\nf1=1\na1=2\nf3=5\na3=6\nNote=\n";
    // The keys that a save writes first. Date and Comment are among them although the stored
    // section has neither.
    const QStringList own{"Type", "SN", "Date", "Comment", "db"};
    // f3 and a3 lie behind the gap at 2, so the editor never showed them. In the last case the
    // user deleted the only shown point: f1 and a1 go, while f3 and a3 stay.
    const struct {
        std::vector<PointText> shown;
        QStringList keys;  // after the identity and the unit
        const char* a3;
    } cases[] = {
        // the point after the gap stays where it was, unread
        {{{"1", "2"}}, {"f1", "a1", "Owner", "f3", "a3", "Note"}, "6"},
        {{{"1", "2"}, {"2", "4"}}, {"f1", "a1", "f2", "a2", "Owner", "f3", "a3", "Note"}, "6"},
        // a point the user wrote under that number supersedes it
        {{{"1", "2"}, {"2", "4"}, {"3", "-9"}}, {"f1", "a1", "f2", "a2", "f3", "a3", "Owner", "Note"}, "-9"},
        {{}, {"Owner", "f3", "a3", "Note"}, "6"},
    };
    for (const auto& c : cases) {
        const auto ini = MemoryAfc(stored);
        EXPECT_EQ(SaveOver(*ini, c.shown), own + c.keys) << c.shown.size();
        EXPECT_EQ(ini->ReadString("p_1", "Owner", ""), "лаб. 3");
        EXPECT_EQ(ini->ReadString("p_1", "a3", ""), c.a3);
    }
}

TEST(AfcSave, PointsPastTheBoundFollowTheShownOnesUnchanged)
{
    // Three points more than are read. Of the kMaxPoints shown one is deleted, so the three unread
    // ones must each move down by one number to follow without a gap.
    const int stored = afc::kMaxPoints + 3;
    QString text = "[p_1]\n";
    for (int n = 1; n <= stored; ++n) text += QString("f%1=%1.5\na%1=-%1\n").arg(n);
    std::vector<PointText> shown = afc::ReadResponse(*MemoryAfc(text), "p_1", 0).Points;
    ASSERT_EQ(shown.size(), size_t(afc::kMaxPoints));
    shown.erase(shown.begin());  // the user deleted the first point and changed the second
    shown[0].A = "7";
    const auto ini = MemoryAfc(text);
    // Five keys for identity and unit, then two for each of the stored - 1 points that are left.
    EXPECT_EQ(SaveOver(*ini, shown).size(), size_t(5 + 2 * (stored - 1)));
    // The old second point now has number 1, its frequency kept as the text it was.
    EXPECT_EQ(ini->ReadString("p_1", "f1", ""), "2.5");
    EXPECT_EQ(ini->ReadString("p_1", "a1", ""), "7");
    for (int n = afc::kMaxPoints + 1; n <= stored; ++n) {
        EXPECT_EQ(ini->ReadString("p_1", QString("f%1").arg(n - 1), ""), QString("%1.5").arg(n));
        EXPECT_EQ(ini->ReadString("p_1", QString("a%1").arg(n - 1), ""), QString("-%1").arg(n));
    }
    // The highest number is free after the shift; a leftover here would be the last point stored
    // twice.
    EXPECT_FALSE(ini->ValueExists("p_1", QString("f%1").arg(stored)));
}

TEST(AfcCurve, PointsBecomeHertzAndDecibels)
{
    // Frequencies are stored in kilohertz and come out in hertz. Millivolts become 20·log10(mV):
    // 10 gives 20 and 1000 gives 60, so zero and negative values have no level. 1e40 and 1e39 do
    // not fit a float. One such point empties the whole curve.
    const struct {
        const char* section;
        std::vector<float> curve;
    } cases[] = {
        {"db=0\nf1=1\na1=-3\nf2=3\na2=-1\n", {1000, -3, 3000, -1}},
        {"f1=1\na1=-3\n", {1000, -3}},                       // no unit: decibels
        {"db=1\nf1=1\na1=10\nf2=2\na2=1000\n", {1000, 20, 2000, 60}},  // millivolts
        {"db=5\nf1=1\na1=10\n", {1000, 10}},                 // an unknown unit: unchanged
        {"f1=0,5\na1=-1,5\n", {500, -1.5f}},                 // either separator
        {"f1=\na1=\n", {0, 0}},                              // empty texts are zero
        {"f1=3\na1=-1\nf2=1\na2=-3\nf3=1\na3=-4\n", {3000, -1, 1000, -3, 1000, -4}},  // as stored
        // what cannot be converted corrects nothing
        {"f1=1\na1=-3\nf2=abc\na2=-1\n", {}},
        {"f1=1\na1=x\n", {}},
        {"db=1\nf1=1\na1=0\n", {}},
        {"db=1\nf1=1\na1=-5\n", {}},
        {"f1=1e40\na1=0\n", {}},
        {"f1=1\na1=1e39\n", {}},
    };
    for (const auto& c : cases) {
        const std::vector<float> curve = CurveOf(c.section);
        ASSERT_EQ(curve.size(), c.curve.size()) << c.section;
        // A tolerance, because the logarithm and the narrowing to float need not be exact.
        for (size_t i = 0; i < curve.size(); ++i) EXPECT_NEAR(curve[i], c.curve[i], 1e-4) << c.section;
    }
}

TEST(AfcCurve, LevelBetweenAndBeyondThePoints)
{
    const std::vector<float> curve = CurveOf("f1=1\na1=-3\nf2=3\na2=-1\n");
    // 2000 Hz is halfway between 1000 Hz at -3 and 3000 Hz at -1, so the level is -2. Outside the
    // points the nearest end's level holds, and a single point gives one level everywhere.
    EXPECT_FLOAT_EQ(AfcValue(curve, 2000), -2);
    EXPECT_FLOAT_EQ(AfcValue(curve, 500), -3);
    EXPECT_FLOAT_EQ(AfcValue(curve, 5000), -1);
    const std::vector<float> single = CurveOf("f1=10\na1=4\n");
    for (float hz : {1.0f, 10000.0f, 1e9f}) EXPECT_FLOAT_EQ(AfcValue(single, hz), 4);
    // Two points at one frequency leave a span of zero to divide by; only a finite result is asked
    // for, not which level wins.
    const std::vector<float> same = CurveOf("f1=1\na1=1\nf2=1\na2=5\n");
    EXPECT_TRUE(std::isfinite(AfcValue(same, 1000)));
}

TEST(AfcNumbers, StoredNumbersTakeEitherSeparatorUnderEitherLocale)
{
    for (QChar decimal : {QChar('.'), QChar(',')}) {
        DotLocale locale(decimal);
        double v = -1;
        EXPECT_TRUE(afc::ReadStoredNumber("1.25", v));
        EXPECT_DOUBLE_EQ(v, 1.25);
        EXPECT_TRUE(afc::ReadStoredNumber("1,25", v));
        EXPECT_DOUBLE_EQ(v, 1.25);
        // v still holds 1.25 here, so the zero has to be written and not just left over.
        EXPECT_TRUE(afc::ReadStoredNumber("", v));
        EXPECT_DOUBLE_EQ(v, 0);
        EXPECT_FALSE(afc::ReadStoredNumber("1.2.3", v));
        EXPECT_FALSE(afc::ReadStoredNumber("кГц", v));
    }
}

TEST(AfcRebuild, SelectorsListEachTransducerOnceAndSelectTheAssignedOnes)
{
    DotLocale locale;
    const auto ini = MemoryAfc(kTwoProbes + "\n[INIT]\n1=ТТ_7\n");  // a second INIT is not read
    // Channels count from 1 in the file and from 0 in the arrays: channel 4 is boxes[3].
    afc::WriteAssignment(*ini, 1, "ДП-10_1");
    afc::WriteAssignment(*ini, 4, "дп-10_1");  // sections ignore case
    afc::WriteAssignment(*ini, 3, "gone_1");
    Selectors s;
    s.Rebuild(*ini);
    // Run twice on purpose: a rebuild that added to the old items would list each transducer
    // twice.
    s.Rebuild(*ini);
    for (const TComboBox& box : s.boxes) EXPECT_EQ(Items(box), QStringList({"Нет", "ДП-10_1", "ТТ_7"}));
    // Had the second INIT been read, this would be ТТ_7.
    EXPECT_EQ(s.boxes[0].Selected(), "ДП-10_1");
    EXPECT_EQ(s.boxes[1].Selected(), "Нет");
    EXPECT_EQ(s.boxes[2].Selected(), "Нет");
    EXPECT_EQ(s.boxes[3].Selected(), "ДП-10_1");
    EXPECT_EQ(s.curves[0], (std::vector<float>{1000, -3, 3000, -1}));
    EXPECT_EQ(s.curves[3], s.curves[0]);
    EXPECT_TRUE(s.curves[1].empty());
    EXPECT_TRUE(s.curves[2].empty()) << "a key naming no section corrects nothing";
}

TEST(AfcRebuild, DamagedFilesRebuildToWorkingSelectors)
{
    DotLocale locale;
    // Channel 1 is assigned a section in several of these, but none yields a curve. In the second
    // case the first [a_1] counts, whose f1=x cannot be converted, and not the sound one after it.
    const QByteArray cases[] = {
        QByteArray(),
        AfcBytes("[INIT]\n1=a_1\n[a_1]\nf1=x\na1=1\n[a_1]\nf1=1\na1=2\n[init]\n2=a_1\n[]\n"),
        AfcBytes("[INIT]\n1=a_1\n[a_1]\ndb=1\nf1=1\na1=0\nf2=2\na2=-1\n"),
        QByteArray("[\xff\xfe_\x01]\r\n\xc0\xc1=\x98\r\n[INIT]\r\n1=\xff\xfe_\x01\r\nf1=\xd0\r\n"),
        QByteArray("[a_1\r\nf1=1\r\na1\r\n=\r\n[INIT]\r\n1=a_1\r\n]]]\r\n"),
    };
    for (const QByteArray& bytes : cases) {
        const auto ini = TIniFile::FromBytes(bytes);
        Selectors s;
        s.Rebuild(*ini);
        for (const TComboBox& box : s.boxes) {
            EXPECT_EQ(box.itemText(0), "Нет");
            // removeDuplicates() returns how many items it took out, so 0 means that no name is
            // listed twice.
            EXPECT_EQ(Items(box).removeDuplicates(), 0) << bytes.toHex().toStdString();
            // An assignment that matches nothing must fall back to an item of the list, never to
            // the index -1.
            EXPECT_GE(box.ItemIndex(), 0);
            EXPECT_FALSE(Items(box).contains("INIT", Qt::CaseInsensitive));
        }
        for (const auto& curve : s.curves) EXPECT_TRUE(curve.empty()) << bytes.toHex().toStdString();
        EXPECT_EQ(ini->Contents(), bytes) << "reading writes nothing";
    }
}
