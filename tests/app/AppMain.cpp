// The main of the shell's tests: the program's own application object, so that its
// exception display and its main-form rule are exercised.
#include "app/Application.h"
#include "tests/common/RunTests.h"

int main(int argc, char** argv) { return RunTests<TApplication>(argc, argv); }
