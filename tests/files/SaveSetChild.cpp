// Saves the test set <tag> as <path>, stopping the process at its k-th file operation
// (0: never), as a kill or a power loss would: save-set-child <path> <tag> <k>.
// Prints the number of operations a complete save took.
#include <cstdio>
#include <cstdlib>

#include "platform/SafeWrite.h"
#include "tests/files/SetWriter.h"

int main(int argc, char** argv)
{
    if (argc != 4) return 2;
    safewrite_test::Reset();
    safewrite_test::StopAt(std::atoi(argv[3]));
    const QStringList unwritten = WriteTestSet(QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]));
    std::printf("%d\n", safewrite_test::Operations());
    return unwritten.isEmpty() ? 0 : 1;
}
