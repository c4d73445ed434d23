#include <QStandardPaths>
#include <gtest/gtest.h>
#include <vector>

#ifdef ORVANE_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
#ifdef ORVANE_TEST_GUI
    // Discovery runs the binary without the test environment, so pick a headless platform here, by argument: the
    // tests leave the process environment alone.
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        args.push_back(platformOption);
        args.push_back(offscreen);
    }
#endif
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    QStandardPaths::setTestModeEnabled(true);
    TestApplication app(count, args.data());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
