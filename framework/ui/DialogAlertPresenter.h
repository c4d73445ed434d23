#pragma once

// Shows alerts as real dialogs: window-modal on their parent window, or free-standing (application-modal) without
// one. The answer comes back when the dialog closes; the dialog deletes itself.
#include "framework/ui/AlertPresenter.h"

class DialogAlertPresenter : public AlertPresenter
{
public:
    void present(const AlertContent& content, QWidget* parent, std::function<void(AlertAnswer)> done) override;
};
