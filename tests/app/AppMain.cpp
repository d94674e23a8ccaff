// The main of the shell's tests: the program's own application object, so that its
// exception display and its main-form rule are exercised; scripted dialogs as elsewhere.
#include <gtest/gtest.h>

#include "app/Application.h"
#include "tests/common/FakeDialogs.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    FakeDialogs dialogs;
    dialogs::SetBackend(&dialogs);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    dialogs::SetBackend(nullptr);
    return rc;
}
