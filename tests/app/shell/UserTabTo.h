#pragma once

// A control reached as a keyboard user reaches it: Tab pressed in its window until it has the keyboard. A test about
// what a keyboard user sees (a focus ring) gets there this way; a click would hide the ring by design.
#include "tests/support/UserKeys.h"

#include <QWidget>
#include <gtest/gtest.h>

// Fails when `most` presses go round without reaching `control`, or a press finds no active window.
inline ::testing::AssertionResult userTabTo(QWidget* control, int most = 80)
{
    for (int stop = 0; stop < most; ++stop) {
        if (hasKeyboard(control))
            return ::testing::AssertionSuccess();
        if (auto pressed = userKeyIn(control->window(), Qt::Key_Tab); !pressed)
            return pressed;
    }
    if (auto reached = hasKeyboard(control); !reached)
        return ::testing::AssertionFailure() << "Tab did not reach " << control->objectName().toStdString() << " in "
                                             << most << " presses: " << reached.message();
    return ::testing::AssertionSuccess();
}
