#pragma once

// Waits, running the event loop, until a condition holds; fails the test at the ceiling.
#include "tests/support/WaitCeiling.h"

#include <QTest>
#include <gtest/gtest.h>

#define WAIT_UNTIL(condition)                                                                                          \
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); }, waitCeilingMs))                          \
        << "waited for: " #condition
