// The body of every test program's main: the given application type on the offscreen
// platform and the scripted dialogs, so that no test needs a display or blocks on a
// message box.
#pragma once

#include <gtest/gtest.h>

#include "tests/common/FakeDialogs.h"

// Every test starts with no recorded messages and no scripted answers left over, so that
// no test depends on which ran before it.
class ResetDialogsPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { FakeDialogs::Instance().Reset(); }
};

template <class Application>
int RunTests(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    FakeDialogs dialogs;
    dialogs::SetBackend(&dialogs);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetDialogsPerTest);
    const int rc = RUN_ALL_TESTS();
    dialogs::SetBackend(nullptr);
    return rc;
}
