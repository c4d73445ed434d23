#pragma once

// Waits, running the event loop, until a condition holds; fails the test after five seconds.
#include <QTest>
#include <gtest/gtest.h>

#define WAIT_UNTIL(condition)                                                                                          \
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); }, 5000)) << "waited for: " #condition
