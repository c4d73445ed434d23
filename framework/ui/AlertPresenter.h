#pragma once

// The seam between an alert and the screen. The kit's alerts (MacAlert, NativeAlertHost) build an AlertContent and
// hand it to a presenter, which calls `done` exactly once with the user's answer. DialogAlertPresenter shows a real
// dialog; PendingAlertPresenter keeps alerts for a test (or a script) to answer.
#include "framework/ui/AlertContent.h"

#include <functional>

class QWidget;

class AlertPresenter
{
public:
    virtual ~AlertPresenter() = default;
    // `parent` is the window the alert belongs to, or null for a free-standing alert. Returns at once.
    virtual void present(const AlertContent& content, QWidget* parent, std::function<void(AlertAnswer)> done) = 0;
};
