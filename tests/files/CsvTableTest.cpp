// Tables read back by Python's csv module, as other programs would read them.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>

#include "files/CsvTable.h"
#include "platform/Formats.h"
#include "tests/files/Jobs.h"

namespace {

// Every field as Python reads it: the text of the header, float.hex() of a number, ""
// for an empty field.
const char* const kReader = R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f))
print('\t'.join(rows[0]))
for row in rows[1:]:
    print('\t'.join(float(v).hex() if v else '' for v in row))
)";

// Row k holds sample k, the header line being kept apart. An empty optional is an empty field,
// which is not the same as a zero.
struct TTable {
    QStringList header;
    std::vector<std::vector<std::optional<double>>> rows;
};

// Numbers travel from Python as hexadecimal text, which strtod turns back into the same double:
// 0.1 comes as 0x1.999999999999ap-4. A decimal print in between could hide or add a rounding. The
// checks are EXPECTs because a function that returns a value cannot hold an ASSERT; after a
// failure the table is empty or short, so callers check its size before they index it.
TTable ReadWithPython(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral(W5_PYTHON), {"-c", kReader, path});
    EXPECT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The output is complete only after the wait above. Skipping empty parts drops the piece
    // behind the last line break.
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    TTable t;
    if (lines.isEmpty()) return t;
    t.header = lines[0].split('\t');
    for (qsizetype r = 1; r < lines.size(); ++r) {
        auto& row = t.rows.emplace_back();
        // Empty parts are kept here, so that a field stays in its column: a number followed by two
        // tabs gives three fields, the last two empty.
        for (const QString& v : lines[r].split('\t'))
            row.push_back(v.isEmpty() ? std::nullopt : std::optional(std::strtod(v.toLatin1(), nullptr)));
    }
    return t;
}

// The division is made in double. The tests compare the result with == against the table, so a
// division in float would differ in the last digits.
double TimeOf(const TSignal& s, int k) { return s.XOrigin + k / double(s.SampleRate); }

// The separator is global to the process. The destructor sets "." again even when an ASSERT leaves
// the test early, so a comma does not reach the tests that follow.
struct SeparatorScope {
    explicit SeparatorScope(QChar c) { formats::SetDecimalSeparator(c); }
    ~SeparatorScope() { formats::SetDecimalSeparator('.'); }
};

} // namespace

TEST(CsvTable, TheTableReadsBackAsTheRecordsWhateverTheLocale)
{
    const SeparatorScope comma(',');  // the table keeps "." all the same
    QTemporaryDir store;
    WindowFixture w(WithDemoData);
    Start(w, true);
    w->btRunClick(nullptr);
    const QString path = store.filePath("a.csv");
    ASSERT_TRUE(Save(w, path));
    ExpectIdle(w);

    const TTable t = ReadWithPython(path);
    EXPECT_EQ(t.header, QStringList({"Время (с)", "Канал 1 (В)", "Канал 2 (В)"}));
    const TSignal& a = *w->SigT[0];
    const TSignal& b = *w->SigT[1];
    ASSERT_GT(a.Count, 0);
    // Fatal, because the loop below indexes the rows by sample number.
    ASSERT_EQ(t.rows.size(), size_t(a.Count));
    for (int k = 0; k < a.Count; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(t.rows[k].size(), 3u);
        EXPECT_EQ(t.rows[k][0], TimeOf(a, k));                      // bit for bit
        // The text 0.1 reads as a double that differs from 0.1f, so it is narrowed before
        // comparing. An empty field becomes NAN, which equals nothing and therefore fails.
        EXPECT_EQ(float(t.rows[k][1].value_or(NAN)), a.Data[k]);    // the same float
        EXPECT_EQ(float(t.rows[k][2].value_or(NAN)), b.Data[k]);
    }
}

TEST(CsvTable, SpectraAreWrittenByFrequencyWithTheirUnit)
{
    QTemporaryDir store;
    WindowFixture w(WithDemoData);
    Start(w);
    w->cb_Spec->SetItemIndex(2);  // "FFT-компьютер"
    w->btRunClick(nullptr);
    const TSignal& s = *w->SigF[0];
    ASSERT_GT(s.Count, 0);
    // With a rate of 0 TimeOf would divide by zero; the axis of such a record comes from XStep.
    ASSERT_EQ(s.SampleRate, 0);
    const QString path = store.filePath("f.csv");
    ASSERT_TRUE(Save(w, path));
    const TTable t = ReadWithPython(path);
    EXPECT_EQ(t.header, QStringList({"Частота (Гц)", "Канал 1 (" + s.EdIzm + ")"}));
    ASSERT_EQ(t.rows.size(), size_t(s.Count));
    for (int k = 0; k < s.Count; ++k) {
        // XStep is widened before the multiplication, so that the product is not rounded to float.
        EXPECT_EQ(t.rows[k][0], s.XOrigin + k * double(s.XStep)) << k;
        EXPECT_EQ(float(t.rows[k][1].value_or(NAN)), s.Data[k]) << k;
    }
}

// Records on different axes keep an x column each; a shorter one leaves its fields empty.
TEST(CsvTable, ChannelsOnDifferentAxesHaveAnXColumnEach)
{
    QTemporaryDir store;
    WindowFixture w(WithDemoData);
    Start(w, true);
    w->btRunClick(nullptr);
    TSignal& b = *w->SigT[1];
    // The window's own record is altered between the run and the save. Another rate and origin
    // part the two axes, and half the count makes the record the shorter one.
    b.SampleRate *= 2;
    b.XOrigin = -0.25;
    b.Count /= 2;
    const QString path = store.filePath("b.csv");
    ASSERT_TRUE(Save(w, path));
    const TTable t = ReadWithPython(path);
    EXPECT_EQ(t.header, QStringList({"Время 1 (с)", "Канал 1 (В)", "Время 2 (с)", "Канал 2 (В)"}));
    const TSignal& a = *w->SigT[0];
    ASSERT_EQ(t.rows.size(), size_t(a.Count));
    // The first row, both sides of the place where the shorter record ends, and the last row: with
    // 1000 and 500 samples these are 0, 499, 500 and 999.
    for (const int k : {0, b.Count - 1, b.Count, a.Count - 1}) {
        SCOPED_TRACE(k);
        ASSERT_EQ(t.rows[k].size(), 4u);
        EXPECT_EQ(t.rows[k][0], TimeOf(a, k));
        EXPECT_EQ(float(t.rows[k][1].value_or(NAN)), a.Data[k]);
        if (k < b.Count) {
            EXPECT_EQ(t.rows[k][2], TimeOf(b, k));
            EXPECT_EQ(float(t.rows[k][3].value_or(NAN)), b.Data[k]);
        } else {
            // The optionals are tested for presence, so a written 0 would fail here as well.
            EXPECT_FALSE(t.rows[k][2] || t.rows[k][3]);
        }
    }
}

// Numbers other programs must read back exactly, and units that need quoting.
TEST(CsvTable, NumbersRoundTripAndOddUnitsAreQuoted)
{
    // Among them are the largest finite float, the smallest normal one and a denormal, where too
    // few digits would show first.
    for (const float x : {0.1f, -2.5e-7f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 0.0f})
        EXPECT_EQ(std::strtof(CsvNumber(x).constData(), nullptr), x) << CsvNumber(x).constData();
    EXPECT_EQ(CsvNumber(1.0 / 3), "0.3333333333333333");
    EXPECT_EQ(CsvNumber(-INFINITY), "-inf");

    std::vector<float> data{1.0f};
    TSignal sig;
    sig.Data = data.data();
    sig.Count = 1;
    sig.SampleRate = 1000;
    sig.EdIzm = QStringLiteral("мВ, \"пик\"");
    // Channel index 3 is shown as 4. The comma in the unit forces the quotes, and each quote
    // inside is doubled; the time column needs none and stays bare.
    EXPECT_EQ(CsvHeader({{3, &sig}}), QByteArray("Время (с),\"Канал 4 (мВ, \"\"пик\"\")\"\r\n"));
}
