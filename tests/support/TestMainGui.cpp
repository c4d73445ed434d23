// The GUI tests' entry point: the same, over a QApplication. A source of its own rather than a definition on the
// command line, so the GUI test executables can reuse this target's precompiled headers.
#define ORVANE_TEST_GUI
#include "TestMain.cpp"
