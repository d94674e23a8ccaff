/*
 * Exercises T_VISALINK against a fake VISA library loaded at run time: opening, error messages,
 * odd replies and the sharing of the library between links. Commands beginning with SIM: make the
 * fake misbehave on request, for example by failing writes or claiming a wrong length. A link
 * publishes its status and message into variables the caller supplies, and OpenLink keeps a link
 * together with its own pair. Tests that use the fake declare it before their links, so the links
 * are destroyed first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <QTemporaryDir>
#include <memory>

#include "instrument/VisaLink.h"
#include "platform/Cp1251.h"
#include "tests/instrument/FakeVisa.h"

namespace {

const QByteArray kResource = "TCPIP::127.0.0.1::INSTR";

QString Text(const char* text) { return text ? cp1251::ToUnicode(QByteArray(text)) : "<none>"; }
QString Text(const QByteArray& text) { return cp1251::ToUnicode(text); }

// A link opened on the tests' library, publishing into its own sinks.
struct OpenLink {
    // Status and ErrText are declared before Link so that they outlive it, since a link that goes
    // away clears its message pointer. The link keeps publishing to these addresses, so an
    // OpenLink must not be moved.
    int32_t Status = 0;
    const char* ErrText = nullptr;
    std::unique_ptr<T_VISALINK> Link = std::make_unique<T_VISALINK>();
    explicit OpenLink(const QByteArray& resource = kResource)
    {
        EXPECT_TRUE(Link->Open(resource, &Status, &ErrText)) << Text(ErrText).toStdString();
    }
    T_VISALINK* operator->() const { return Link.get(); }
};

TEST(VisaLink, WithoutLibraryOrHandleEverythingFailsQuietly)
{
    T_VISALINK link;
    EXPECT_EQ(Text(link.StatusText(0, -1)), "Нет библиотеки VISA");
    char buffer[4];
    EXPECT_FALSE(link.PutCmd("*IDN?"));
    EXPECT_EQ(link.GetBuf("*IDN?", buffer, 4, 0), -4);
    EXPECT_EQ(link.PutGet("*IDN?", 80), "");
    EXPECT_EQ(link.PutGet("", 80), "");
    // The failed calls above leave ErrState at 0: using a link that was never opened is not
    // recorded as an error.
    EXPECT_EQ(link.ErrState, 0);
}

TEST(VisaLink, OpenFailuresLeaveTheLinkClosedAndTheLibraryFree)
{
    const struct {
        const char* library;
        QByteArray resource;
        QString message;  // the start of the published message
    } cases[] = {
        {"/nonexistent/libvisa.so", kResource,
         "Ошибка при загрузке 'VISA32.DLL'.\nВозможно нет библиотеки VISA.\n\nКод ошибки : "},
        {W5_FAKE_VISA_PARTIAL, kResource, "Не найдена входная точка в 'VISA32.DLL'."},
        {W5_FAKE_VISA, "TCPIP::NOSUCH::INSTR",
         "Устройство не найдено TCPIP::NOSUCH::INSTR\nОшибка : SIM status 0xBFFF0011"},
    };
    // The cases fail at successive stages: loading the library, finding its entry points, opening
    // the resource. In the later two the library has already been loaded, so a count of 0 shows
    // that it was released again.
    for (const auto& c : cases) {
        UseFakeVisa fake(c.library);
        int32_t status = 0;
        const char* errText = nullptr;
        T_VISALINK link;
        EXPECT_FALSE(link.Open(c.resource, &status, &errText)) << c.library;
        EXPECT_TRUE(Text(errText).startsWith(c.message)) << Text(errText).toStdString();
        EXPECT_EQ(status, -1);
        EXPECT_FALSE(link.Opened);
        EXPECT_EQ(link.Vi, 0u);
        EXPECT_FALSE(T_VISALINK::LibraryLoaded());
        EXPECT_EQ(T_VISALINK::LibraryRefs(), 0);
        EXPECT_EQ(link.PutGet("*IDN?", 80), "");
    }
}

// The message leads with the reason in Russian and keeps the system's own text after it.
TEST(VisaLink, ALibraryThatDoesNotLoadSaysWhyInRussian)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("libvisa-text.so");
    const QString locked = dir.filePath("libvisa-locked.so");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library\n");
    file.close();
    // A copy of the working fake, so that its permissions are the sole reason it cannot be loaded.
    ASSERT_TRUE(QFile::copy(QStringLiteral(W5_FAKE_VISA), locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    const bool root = ::geteuid() == 0;  // reads whatever the permissions say
    const struct {
        QString library;
        const char* reason;
        bool checked;
    } cases[] = {
        {"/nonexistent/libvisa.so", "файл не найден", true},
        {"libvisa-w5-absent.so", "файл не найден", true},  // searched for by name
        {text, "не библиотека", true},
        {locked, "нет прав", !root},
    };
    const QString lead = "Ошибка при загрузке 'VISA32.DLL'.\nВозможно нет библиотеки VISA.\n\nКод ошибки : ";
    for (const auto& c : cases) {
        if (!c.checked) continue;
        UseFakeVisa fake(c.library.toLocal8Bit().constData());
        int32_t status = 0;
        const char* errText = nullptr;
        T_VISALINK link;
        ASSERT_FALSE(link.Open(kResource, &status, &errText)) << c.library.toStdString();
        const QString message = Text(errText);
        EXPECT_TRUE(message.startsWith(lead + QString::fromUtf8(c.reason) + " (")) << message.toStdString();
        EXPECT_TRUE(message.endsWith(")")) << message.toStdString();
        // The longest reason, "файл не найден", has 14 characters and the brackets with their
        // space add 3. More than 20 characters after the lead therefore means that there is text
        // inside the brackets.
        EXPECT_GT(message.size(), lead.size() + 20) << "the system's text follows";
    }
}

TEST(VisaLink, FirstErrorIsDeviceNotFoundLaterOnesDeviceErrors)
{
    UseFakeVisa fake;
    OpenLink a;
    // Makes the next two writes fail, one for each form of the message: the first error sets
    // Status to -1 and says "not found", the next sets -2 and says "device error".
    ASSERT_TRUE(a->PutCmd("SIM:WFAIL 2"));
    EXPECT_EQ(a.ErrText, nullptr);
    EXPECT_FALSE(a->PutCmd("*IDN?"));
    EXPECT_EQ(Text(a.ErrText), "Устройство не найдено TCPIP::127.0.0.1::INSTR\nОшибка : SIM status 0xBFFF003E");
    EXPECT_EQ(a.Status, -1);
    EXPECT_FALSE(a->PutCmd("*IDN?"));
    EXPECT_EQ(Text(a.ErrText), "Ошибка устройства TCPIP::127.0.0.1::INSTR :\nSIM status 0xBFFF003E");
    EXPECT_EQ(a.Status, -2);

    // A context replaces the standard text: alone the first time, with the status later.
    OpenLink b;
    // The new link starts its own error history, so its first failure is again reported in the
    // first form. Two reads fail, and the third one below succeeds on the same link.
    ASSERT_TRUE(b->PutCmd("SIM:RFAIL 2"));
    EXPECT_EQ(b->PutGet("*IDN?", 80), "Visa_Error");
    EXPECT_EQ(Text(b.ErrText), "Ошибка чтения из устройства.");
    char buffer[8];
    EXPECT_EQ(b->GetBuf("*IDN?", buffer, 8, 1), -7);
    EXPECT_EQ(Text(b.ErrText), "Ошибка устройства TCPIP::127.0.0.1::INSTR :\nSIM status 0xBFFF0015");
    EXPECT_EQ(b->GetBuf("*IDN?", buffer, 8, 0), 8);
}

TEST(VisaLink, PutGetReadsWhatItIsAskedAndRefusesErrorReplies)
{
    UseFakeVisa fake;
    OpenLink a;
    ASSERT_TRUE(a->PutCmd("*IDN?"));
    EXPECT_EQ(a->PutGet("", -5), "W5 TE");          // only reads, |size| bytes
    // Goes on where the previous read stopped: the identity arrives as "W5 TE" and then
    // "ST,SIM-1,0001,1.0".
    EXPECT_EQ(a->PutGet("", 100), "ST,SIM-1,0001,1.0\n");
    EXPECT_EQ(a.ErrText, nullptr);

    EXPECT_EQ(a->PutGet("FOO?", 80), "");
    EXPECT_EQ(Text(a.ErrText), "Ошибка устройства: FOO?");
    // Repeating the query shows the later form of the message, which adds the status. The result
    // is empty both times, so the message is what tells a refusal from an empty reply.
    EXPECT_EQ(a->PutGet("FOO?", 80), "");
    EXPECT_EQ(Text(a.ErrText), "Ошибка устройства: FOO? :\nSIM status 0xFFFFFFFD");
}

TEST(VisaLink, OddRepliesNeverReadPastTheBuffer)
{
    UseFakeVisa fake;
    OpenLink a;
    const struct {
        QByteArray setUp;   // sent before the query
        QByteArray query;
        int32_t size;
        QByteArray reply;
    } cases[] = {
        {"SIM:CLAIM 5000", "*IDN?", 8, "W5 TEST,"},            // more claimed than asked
        {"SIM:CLAIM 0", "*IDN?", 80, ""},                      // an empty reply
        {"", "SIM:REPLY no terminator", 80, "no terminator"},
        {"", QByteArray("SIM:REPLY \x01\xff\0\x80", 14), 80, QByteArray("\x01\xff\0\x80", 4)},
        {"", "SIM:REPLY ", 80, "Visa_Error"},                  // nothing comes: a timeout
    };
    for (const auto& c : cases) {
        // The first case takes 8 bytes of the identity, and without this read the remainder could
        // turn up as the reply of a later case.
        a->PutGet("", 1000);  // drop what an earlier case left
        if (!c.setUp.isEmpty()) {
            ASSERT_TRUE(a->PutCmd(c.setUp));
        }
        EXPECT_EQ(a->PutGet(c.query, c.size), c.reply) << c.query.constData();
    }

    // The buffer is twice the size asked for. The four untouched '#' show that the false claim of
    // 5000 bytes does not make the link write past 4.
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_TRUE(a->PutCmd("SIM:CLAIM 5000"));
    EXPECT_EQ(a->GetBuf("*IDN?", buffer, 4, 0), 4);
    EXPECT_EQ(QByteArray(buffer, 8), "W5 T####");
}

TEST(VisaLink, LinksShareOneLibraryFreedWithTheLast)
{
    UseFakeVisa fake;
    // Held by pointer so that each link can be destroyed at a chosen moment in the middle of the
    // test.
    auto a = std::make_unique<OpenLink>();
    auto b = std::make_unique<OpenLink>();
    EXPECT_EQ(T_VISALINK::LibraryRefs(), 2);
    EXPECT_TRUE(Mapped(W5_FAKE_VISA));

    // The driver's message pointer must not outlive the link that owns the text.
    ASSERT_TRUE((*a)->PutCmd("SIM:WFAIL 1"));
    EXPECT_FALSE((*a)->PutCmd("x"));
    ASSERT_NE(a->ErrText, nullptr);
    // The address is taken while the link exists. It stays valid afterwards because only the link
    // is reset, not the OpenLink that holds the message pointer.
    const char** sink = (*a)->ErrTextSink;
    a->Link.reset();
    EXPECT_EQ(*sink, nullptr);

    EXPECT_EQ(T_VISALINK::LibraryRefs(), 1);
    EXPECT_TRUE(T_VISALINK::LibraryLoaded());
    EXPECT_EQ((*b)->PutGet("SIM:SESSIONS?", 80), "2\n");  // a's two handles were closed
    b.reset();
    EXPECT_EQ(T_VISALINK::LibraryRefs(), 0);
    EXPECT_FALSE(T_VISALINK::LibraryLoaded());
    // A count of 0 alone would not show that the library has really left the process.
    EXPECT_FALSE(Mapped(W5_FAKE_VISA));
}

} // namespace
