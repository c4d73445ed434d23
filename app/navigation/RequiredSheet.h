#pragma once

// A start-up sheet the user leaves only through its own actions: Escape and the window's close button do nothing.
// Closes the program asks for (quitting, a sheet no longer due) still go through, so a sheet never holds up a quit.
#include "framework/ui/KitDialog.h"

class RequiredSheet : public KitDialog
{
    Q_OBJECT

public:
    RequiredSheet(const QString& name, const QString& title, QSize minimum, QWidget* parent);

    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
};
