/*
 * Starts the tests under a QApplication, which widgets need to exist.
 */
#include <QApplication>

#include "tests/common/RunTests.h"

int main(int argc, char** argv) { return RunTests<QApplication>(argc, argv); }
