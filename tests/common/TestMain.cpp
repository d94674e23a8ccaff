// The main of every test program: a QApplication on the offscreen platform and the
// scripted dialogs, so that no test needs a display or blocks on a message box.
#include <QApplication>
#include <gtest/gtest.h>

#include "tests/common/FakeDialogs.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FakeDialogs dialogs;
    dialogs::SetBackend(&dialogs);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    dialogs::SetBackend(nullptr);
    return rc;
}
