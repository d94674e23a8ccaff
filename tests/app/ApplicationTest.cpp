// The standard exception display: a handler's exception is shown and the program goes
// on; what escapes the start of the program is shown and ends it.
#include <gtest/gtest.h>

#include <QTimer>
#include <stdexcept>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/Splash.h"
#include "platform/Formats.h"
#include "tests/common/FakeDialogs.h"
#include "tests/common/WindowFixture.h"

namespace {

struct Thrown {
    const char* Name;
    std::function<void()> Throw;
    QString Shown;
};

} // namespace

TEST(Application, HandlerExceptionIsShownAndTheProgramGoesOn)
{
    ASSERT_NE(TApplication::Instance(), nullptr);
    const std::vector<Thrown> cases{
        {"conversion", [] { throw EConvertError("«2,5,1» не является числом"); },
         "«2,5,1» не является числом"},
        {"standard", [] { throw std::runtime_error("сбой чтения"); }, "сбой чтения"},
        {"foreign", [] { throw 42; }, ""},
    };
    for (const Thrown& c : cases) {
        SCOPED_TRACE(c.Name);
        FakeDialogs::Instance().Reset();
        QObject context;
        bool later = false;
        QTimer::singleShot(0, &context, c.Throw);
        QTimer::singleShot(0, &context, [&later] { later = true; });
        ASSERT_TRUE(WaitFor([&] { return later; }));
        const auto shown = FakeDialogs::Instance().Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Kind, dialogs::Kind::Error);
        EXPECT_EQ(shown[0].Text, c.Shown);
    }
}

TEST(Application, ExceptionEscapingTheStartIsShownAndEndsTheProgram)
{
    FakeDialogs::Instance().Reset();
    const int rc = TApplication::Instance()->Run([] { throw EConvertError("«x» не является числом"); });
    EXPECT_EQ(rc, 1);
    const auto shown = FakeDialogs::Instance().Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, "«x» не является числом");
    EXPECT_EQ(frmOsc, nullptr);
    EXPECT_EQ(FormZ, nullptr);
}

// The framework's own dialog texts come in Russian, as every other text of the program.
TEST(Application, FrameworkTextsAreRussian)
{
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}
