#include <QByteArray>
#include <QStandardPaths>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#ifdef ORVANE_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {

// A shard's cases are chosen before the first one runs; a process a case starts of this executable then runs just
// what it is told, not its share of that.
class ForgetTheShard : public ::testing::Environment
{
public:
    void SetUp() override
    {
        qunsetenv("GTEST_TOTAL_SHARDS");
        qunsetenv("GTEST_SHARD_INDEX");
    }
};

} // namespace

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
    // A shuffled run tries a new order each time; the seed comes first in the output so a red run can be replayed.
    if (GTEST_FLAG_GET(shuffle)) {
        const QByteArray replay = qgetenv("ORVANE_SHUFFLE_SEED");
        int seed =
            GTEST_FLAG_GET(random_seed) != 0 ? GTEST_FLAG_GET(random_seed) : int(std::random_device{}() % 99999) + 1;
        if (!replay.isEmpty()) {
            bool valid = false;
            seed = replay.toInt(&valid);
            if (!valid || seed < 1 || seed > 99999) { // gtest's range; its 0 would pick an unprinted seed
                std::fprintf(stderr, "ORVANE_SHUFFLE_SEED must be a number from 1 to 99999, not %s\n",
                             replay.constData());
                return 2;
            }
        }
        GTEST_FLAG_SET(random_seed, seed);
        std::printf("shuffle seed %d (replay this order with ORVANE_SHUFFLE_SEED=%d)\n", seed, seed);
        std::fflush(stdout);
    }
    // Read before the shard is forgotten: a shard the group's cases did not reach would pass having run nothing.
    const bool sharded = qEnvironmentVariableIntValue("GTEST_TOTAL_SHARDS") > 1;
    ::testing::AddGlobalTestEnvironment(new ForgetTheShard); // gtest owns it
    const int result = RUN_ALL_TESTS();
    if (sharded && !GTEST_FLAG_GET(list_tests) && ::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr,
                     "shard %s of %s holds no case: the group has fewer cases than when the build was "
                     "configured; configure it again\n",
                     qgetenv("GTEST_SHARD_INDEX").constData(), qgetenv("GTEST_TOTAL_SHARDS").constData());
        return 1;
    }
    return result;
}
