#pragma once

// The screens a sweep visits: each page and window as it opens, and the windows in the states beyond, each brought up
// as a user brings it up: the drop-down in each of its states, the start-up sheets, the questions and alerts, second
// tabs, the lock screens and the password prompt.
#include "tests/app/shell/RunningApp.h"

#include <functional>
#include <ostream>
#include <vector>

struct ScreenState
{
    ORVANE_ROW_NAME(ScreenState)
    const char* name;
    RunningAppOptions options;
    // What the user does to bring the state up. It may stay in a question's own event loop until the question is
    // put away.
    std::function<void(RunningApp&)> open;
    // The window in that state once it is up and has the keyboard; none before.
    std::function<QWidget*()> shown;
};

// Each page of the main window, the About window, every preferences page and the drop-down, as each opens: every
// window then on screen goes to `look`, drawn, with the name of the screen.
void walkEveryScreen(RunningApp& app, const std::function<void(const QString& screen, QWidget& window)>& look);

const std::vector<ScreenState>& screenStates();

// Starts the program for `state`, brings the state up and hands its window to `look` while it is up; then puts a
// question away, so that one waiting in its own event loop lets the user's step end.
void visitScreenState(const ScreenState& state, const std::function<void(QWidget& window)>& look);
