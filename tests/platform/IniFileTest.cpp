/*
 * Pins down how TIniFile reads and edits INI files, mostly by laying down raw bytes, working
 * through the object and comparing the bytes that result. The fixture gives each test its own
 * temporary folder, so no file carries over from one test to another. Besides ordinary lookups and
 * edits, the tests cover text encoding, damaged and oversized input, batched and bulk access, and
 * files held in memory. The decimal separator is global state, so the test that changes it has to
 * reset it.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/Cp1251.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& name = "a.ini") const { return dir.filePath(name); }

    // A failed assertion returns from Put alone: the test is marked as failed but its body goes
    // on. The file is closed, and so flushed, when f goes out of scope, before the caller opens it
    // through TIniFile.
    void Put(const QByteArray& bytes, const QString& name = "a.ini") const
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Bytes(const QString& name = "a.ini") const
    {
        QFile f(Path(name));
        // The marker keeps a missing file apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(IniFileTest, ReadsSectionsInFileOrderAndKeysCaseInsensitively)
{
    Put(cp1251::FromUnicode("; comment\r\n"
                            "[Zeta]\r\n"
                            "  Key One  =  first value  \r\n"
                            "[alpha]\r\n"
                            "x=1\r\n"
                            "x=2\r\n"
                            "[ДАТЧИК_1]\r\n"
                            "Тип=ПП\r\n"
                            "[ZETA]\r\n"
                            "late=3\r\n"));
    TIniFile ini(Path());
    // The repeated section is listed once, in the spelling and at the place of its first header.
    EXPECT_EQ(ini.ReadSections(), QStringList({"Zeta", "alpha", "ДАТЧИК_1"}));
    EXPECT_EQ(ini.ReadString("zeta", "KEY ONE", "-"), "first value");
    EXPECT_EQ(ini.ReadString("ALPHA", "X", "-"), "1");  // the first of duplicates
    EXPECT_EQ(ini.ReadString("датчик_1", "тип", "-"), "ПП");
    EXPECT_EQ(ini.ReadString("zeta", "late", "-"), "-");  // a repeated section is not read
    // The key occurs twice in the file but is listed once.
    EXPECT_EQ(ini.ReadSection("Alpha"), QStringList({"x"}));
    EXPECT_TRUE(ini.SectionExists("Датчик_1"));
    EXPECT_TRUE(ini.ValueExists("ZETA", "key one"));
    EXPECT_FALSE(ini.ValueExists("Zeta", "missing"));
    EXPECT_FALSE(ini.SectionExists("comment"));
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndFirstWriteCreatesIt)
{
    TIniFile ini(Path());
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_EQ(ini.ReadString("INIT", "1", "Нет"), "Нет");
    EXPECT_EQ(ini.ReadInteger("INIT", "db", -1), -1);
    // Reading must not create the file, not even when defaults are returned.
    EXPECT_FALSE(QFile::exists(Path()));
    ini.WriteString("INIT", "1", "Нет");
    ini.WriteInteger("INIT", "2", 5);
    // A file created from nothing gets CRLF line endings. Existing files keep their own, as the LF
    // files in other tests show.
    EXPECT_EQ(Bytes(), cp1251::FromUnicode("[INIT]\r\n1=Нет\r\n2=5\r\n"));
}

TEST_F(IniFileTest, EachWriteReachesTheFileAtOnce)
{
    Put("[A]\nk=1\n");
    TIniFile writer(Path());
    TIniFile reader(Path());
    // Lets the reader see the old content first, so that the later read proves it notices a change
    // made through another object. Size and timestamp cannot give the change away, because "1" and
    // "2" are equally long and the timestamp is put back.
    EXPECT_EQ(reader.ReadString("A", "k", ""), "1");
    // same size and, as a coarse clock may give, the same timestamp
    const std::filesystem::path native(QFile::encodeName(Path()).toStdString());
    const auto stamp = std::filesystem::last_write_time(native);
    writer.WriteString("A", "k", "2");
    std::filesystem::last_write_time(native, stamp);
    EXPECT_EQ(reader.ReadString("A", "k", ""), "2");
    writer.WriteString("a", "NEW", "x");
    EXPECT_EQ(reader.ReadSection("A"), QStringList({"k", "NEW"}));
    writer.EraseSection("a");
    EXPECT_FALSE(reader.SectionExists("A"));
    // Erasing the last section leaves an empty file behind rather than deleting it.
    EXPECT_TRUE(Bytes().isEmpty());
}

// New keys follow the section's last key, new sections go to the end after a blank
// line, untouched lines keep their bytes and line endings.
TEST_F(IniFileTest, WritesEditInPlaceAndKeepTheRest)
{
    Put("; keep me\n[A]\n  k = old  \nother=1\n\n[B]\nb=2");
    TIniFile ini(Path());
    // The whole line is rewritten: "  k = old  " becomes "k=new". The indentation and the blanks
    // go, but the key keeps the file's spelling, not the caller's "K".
    ini.WriteString("a", "K", "new");
    // Goes right after "other=1", before the blank line that separates the sections.
    ini.WriteString("A", "added", "3");
    // The last line, "b=2", has no line ending, so one must be added first or the two entries
    // would run together.
    ini.WriteString("B", "c", "4");
    ini.WriteString("C", "d", "5");
    EXPECT_EQ(Bytes(), QByteArray("; keep me\n[A]\nk=new\nother=1\nadded=3\n\n[B]\nb=2\nc=4\n\n[C]\nd=5\n"));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    Put("[A]\r\na=1\r\n\r\n[B]\r\nb=1\r\nc=2\r\n[a]\r\nz=9\r\n[C]\r\nc=3\r\n");
    TIniFile ini(Path());
    // The key matches "b" whatever its case, and "c=2" stays in place.
    ini.DeleteKey("B", "B");
    // The blank line after the first section goes with it, so the file then begins with "[B]".
    ini.EraseSection("A");  // both spellings
    EXPECT_EQ(Bytes(), QByteArray("[B]\r\nc=2\r\n[C]\r\nc=3\r\n"));
    ini.EraseSection("missing");
    ini.WriteString("A", "a", "1");  // a saved section lands at the end again
    EXPECT_EQ(ini.ReadSections(), QStringList({"B", "C", "A"}));
    EXPECT_EQ(Bytes(), QByteArray("[B]\r\nc=2\r\n[C]\r\nc=3\r\n\r\n[A]\r\na=1\r\n"));
}

TEST_F(IniFileTest, TypedValues)
{
    // Must come before the float reads and writes, which follow this separator: "2,5" gives 2.5,
    // while "2.5" is refused and gives the default 9.
    formats::SetDecimalSeparator(',');
    Put("[S]\nhex=0x1F\ndollar=$10\nneg=-7\nbad=12a\nempty=\nf=2,5\nfdot=2.5\nt=1\nf0=0\nword=true\n");
    TIniFile ini(Path());
    // Both prefixes mean hexadecimal: 0x1F is 31, and $10 is 16.
    EXPECT_EQ(ini.ReadInteger("S", "hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("S", "dollar", 0), 16);
    EXPECT_EQ(ini.ReadInteger("S", "neg", 0), -7);
    // A number followed by other characters is refused as a whole: "12a" gives the default 4, not
    // 12.
    EXPECT_EQ(ini.ReadInteger("S", "bad", 4), 4);
    EXPECT_EQ(ini.ReadInteger("S", "empty", 4), 4);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "f", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "fdot", 9), 9);  // not the locale's separator
    EXPECT_TRUE(ini.ReadBool("S", "t", false));
    EXPECT_FALSE(ini.ReadBool("S", "f0", true));
    EXPECT_TRUE(ini.ReadBool("S", "word", true));
    EXPECT_TRUE(ini.ReadBool("S", "missing", true));
    ini.WriteFloat("W", "x", 0.1);
    ini.WriteBool("W", "on", true);
    ini.WriteBool("W", "off", false);
    EXPECT_TRUE(Bytes().endsWith("\n[W]\nx=0,1\non=1\noff=0\n"));
    // Without this reset, tests that run later in the same process would still use the comma.
    formats::ResetToSystem();
}

TEST_F(IniFileTest, TextsAreCodePage1251OnDisk)
{
    // The check mark has no code in code page 1251 and is stored as "?". The other characters have
    // one byte each, for example B9 for № and 97 for the dash.
    const QString value = "Зав.№ 5 — ёЁ ✓";
    {
        TIniFile ini(Path());
        ini.WriteString("Датчик", "Примечание", value);
        // what the file holds is what is read back, even through the same object
        EXPECT_EQ(ini.ReadString("датчик", "ПРИМЕЧАНИЕ", ""), "Зав.№ 5 — ёЁ ?");
    }
    const QByteArray expected = "[\xC4\xE0\xF2\xF7\xE8\xEA]\r\n"
                                "\xCF\xF0\xE8\xEC\xE5\xF7\xE0\xED\xE8\xE5=\xC7\xE0\xE2.\xB9 5 \x97 \xB8\xA8 ?\r\n";
    EXPECT_EQ(Bytes(), expected);
}

TEST_F(IniFileTest, LineBreaksInValuesCannotAddKeysOrSections)
{
    TIniFile ini(Path());
    ini.WriteString("S", "Comment", "one\r\n[Evil]\nx=1");
    EXPECT_EQ(ini.ReadSections(), QStringList({"S"}));
    // Each line break character turns into one blank, so CR LF leaves two and the lone LF one.
    // Written as they are, they would have started a section named Evil.
    EXPECT_EQ(ini.ReadString("S", "Comment", ""), "one  [Evil] x=1");
}

TEST_F(IniFileTest, UnwritablePlacesAreSilentlyLeftAlone)
{
    TIniFile noFolder(dir.filePath("no/such/folder/a.ini"));
    noFolder.WriteString("S", "k", "v");
    // The failed write is not kept in memory either, so the default comes back. The missing
    // folders are not created.
    EXPECT_EQ(noFolder.ReadString("S", "k", "def"), "def");
    EXPECT_FALSE(QFile::exists(dir.filePath("no")));

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    TIniFile isFolder(dir.filePath("folder.ini"));
    isFolder.WriteString("S", "k", "v");
    isFolder.EraseSection("S");
    EXPECT_EQ(isFolder.ReadString("S", "k", "def"), "def");
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.ini")).isDir());
}

TEST_F(IniFileTest, GarbageReadsWithoutHarm)
{
    QByteArray junk;
    // The multiplier is odd, so the bytes run through all 256 values, NULs and line breaks
    // included.
    for (int i = 0; i < 200000; ++i) junk += char((i * 7919) % 256);
    junk += QByteArray(3 << 20, 'x');  // one long line
    static const char tail[] = "\0[S]\0\nk=\0v\n[S2]\nk=v\n";
    // sizeof counts the NULs inside the text, which a C string would stop at, and the -1 drops the
    // terminator.
    junk += QByteArray(tail, sizeof tail - 1);
    Put(junk);
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("S2", "k", ""), "v");
    ini.WriteString("S2", "k", "w");
    const QByteArray after = Bytes();
    EXPECT_EQ(after.size(), junk.size());
    // "v" and "w" are equally long, so the size stays the same and the change lies within the last
    // two bytes, the value and its line feed.
    EXPECT_EQ(after.left(junk.size() - 2), junk.left(junk.size() - 2));  // the rest kept byte for byte
}

TEST_F(IniFileTest, OversizedFileReadsEmptyAndIsNotRewritten)
{
    {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[S]\nk=v\n");
        ASSERT_TRUE(f.resize(65 << 20));  // sparse
    }
    TIniFile ini(Path());
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    // The object sees no sections in an oversized file, so saving from that view would destroy the
    // content. The write is dropped instead, and both the size and the first 8 bytes stay as they
    // were.
    ini.WriteString("S", "k", "new");
    EXPECT_EQ(QFileInfo(Path()).size(), qint64(65) << 20);
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(8), QByteArray("[S]\nk=v\n"));
}

TEST_F(IniFileTest, BatchedWritesGiveTheSameBytes)
{
    // Mixes erasing, adding, replacing and deleting, so that the batch has to apply its edits in
    // the same order as single writes to reach the same bytes.
    auto writeAll = [](TIniFile& ini) {
        ini.EraseSection("P_1");
        ini.WriteString("P_1", "Type", "P");
        ini.WriteString("P_1", "SN", "1");
        for (int n = 1; n <= 20; ++n) {
            ini.WriteFloat("P_1", QString("f%1").arg(n), n * 0.5);
            ini.WriteInteger("P_1", QString("a%1").arg(n), -n);
        }
        ini.WriteString("INIT", "1", "P_1");
        ini.DeleteKey("INIT", "2");
    };
    const QByteArray start = "[INIT]\r\n1=Нет\r\n2=X\r\n[P_1]\r\nold=1\r\n";
    Put(start, "single.ini");
    Put(start, "batch.ini");
    TIniFile single(Path("single.ini"));
    writeAll(single);
    TIniFile batch(Path("batch.ini"));
    batch.BeginBatch();
    writeAll(batch);
    EXPECT_EQ(Bytes("batch.ini"), start);  // nothing written yet
    // The batching object already shows its pending changes, although the file still holds the old
    // bytes. Comparing the two objects avoids fixing the number format here.
    EXPECT_EQ(batch.ReadString("P_1", "f20", ""), single.ReadString("P_1", "f20", ""));
    batch.EndBatch();
    EXPECT_EQ(Bytes("batch.ini"), Bytes("single.ini"));
}

// A file held in memory reads and edits like one on disk and touches no disk.
TEST_F(IniFileTest, InMemoryFileEditsItsBytes)
{
    TIniFile ini(QByteArray("; c\n[A]\nk = 1\n\n\n[B]\n"), TIniFile::InMemory{});
    EXPECT_EQ(ini.ReadString("a", "K", ""), "1");
    // The section has no keys yet, so the new one goes directly under its header.
    ini.WriteString("B", "x", "2");
    ini.WriteString("A", "k", "3");
    EXPECT_EQ(ini.Contents(), QByteArray("; c\n[A]\nk=3\n\n\n[B]\nx=2\n"));
    EXPECT_TRUE(ini.FileName().isEmpty());
    // One byte over 64 MiB counts as oversized, and the write after it must not bring a section
    // into being.
    TIniFile big(QByteArray((64 << 20) + 1, '\n'), TIniFile::InMemory{});
    big.WriteString("A", "k", "1");
    EXPECT_TRUE(big.ReadSections().isEmpty());
}

} // namespace

TEST(IniFile, AFileInMemoryReadsAndWritesWithoutADisk)
{
    const QByteArray bytes("[A]\r\nk = v\r\n; note\r\n");
    const auto ini = TIniFile::FromBytes(bytes);
    EXPECT_EQ(ini->ReadString("a", "K", ""), "v");
    // Reading changes nothing: the blanks around "=" and the comment are still there.
    EXPECT_EQ(ini->Contents(), bytes);
    ini->WriteString("B", "x", "1");
    EXPECT_EQ(ini->Contents(), QByteArray("[A]\r\nk = v\r\n; note\r\n\r\n[B]\r\nx=1\r\n"));
    ini->EraseSection("A");
    EXPECT_EQ(ini->ReadSections(), QStringList({"B"}));
    EXPECT_TRUE(ini->FileName().isEmpty());
    EXPECT_TRUE(TIniFile::FromBytes(QByteArray(65 << 20, 'x'))->ReadSections().isEmpty());
}

// Byte identity with single writes is held by the text-signal writer's tests; here the
// entries that a single write would file in some other place.
TEST_F(IniFileTest, BulkWritesRefuseKeysThatAreNoPlainKeys)
{
    Put("[S]\r\na=1\r\n");
    // On disk these would not read back as the same key: an empty name, a comment, a section
    // header, and a key "x" with the value "y=2".
    for (const char* key : {"", ";c", "[T]", "x=y"}) {
        TIniFile ini(Path());
        int given = 0;
        EXPECT_FALSE(ini.WriteStrings("S", [&](QString& k, QString& v) {
            // The first entry is valid and the second is not. The file must stay unchanged, so one
            // bad entry also stops the good one from being written.
            k = given == 0 ? QString("b") : QString::fromUtf8(key);
            v = "2";
            return given++ < 2;
        })) << key;
        EXPECT_EQ(Bytes(), "[S]\r\na=1\r\n") << key;
    }
}

TEST_F(IniFileTest, ManyKeyReadsAgreeWithSingleReads)
{
    Put(cp1251::FromUnicode("k=0\r\n[A]\r\n  Key One  = 1 \r\nkey one=2\r\n;x=3\r\n[b]\r\nТип=ПП\r\n"
                            "\tY\t=\t\r\n[a]\r\nlate=4\r\n[]\r\nz=5\r\n[INIT]\r\n1=Нет\r\n") +
        QByteArray("[\xff]\r\n\xc0=\x98\r\n"));
    const TIniFile ini(Path());
    // The Cyrillic "а" has to match the key byte C0, a capital А in code page 1251, so case
    // folding is tested beyond Latin letters.
    const QStringList keys{"KEY ONE", "тип", "y", "late", "x", "z", "1", QStringLiteral("а"), "none"};
    // Builds the expected values from one-key reads. A missing key gives nullopt, which keeps it
    // apart from a key with an empty value such as "Y".
    const auto single = [&](const QString& section) {
        TIniFile::Values v;
        for (const QString& k : keys)
            v.push_back(ini.ValueExists(section, k) ? std::optional(ini.ReadString(section, k, "")) : std::nullopt);
        return v;
    };
    QStringList visited;
    ini.ForEachSection(keys, [&](const QString& section, const TIniFile::Values& values) {
        visited << section;
        EXPECT_EQ(values, single(section)) << section.toStdString();
        EXPECT_EQ(ini.ReadValues(section, keys), values) << section.toStdString();
        return true;
    });
    // The pass visits sections in file order, and the repeated "[a]" gets no visit of its own.
    EXPECT_EQ(visited, ini.ReadSections());
    EXPECT_EQ(*ini.ReadValues("a", keys)[0], "1") << "the first key in the first section";
    // An unknown section still yields one entry per key asked for, each without a value.
    EXPECT_EQ(ini.ReadValues("gone", keys), TIniFile::Values(keys.size()));

    visited.clear();
    // With no keys to look up the sections are still visited. The callback returns true after "A"
    // (1 < 2) and false after "b".
    ini.ForEachSection({}, [&](const QString& section, const TIniFile::Values&) {
        visited << section;
        return visited.size() < 2;
    });
    EXPECT_EQ(visited, QStringList({"A", "b"})) << "a visit that returns false ends the pass";
}
