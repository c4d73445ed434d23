#pragma once

// The first page of the main window: the logo in its ring while the cloud set-up runs, then on to the tokens or
// the welcome page.
#include "app/navigation/PageContext.h"

#include <QWidget>

class StartupFlow;

class StartupPage : public QWidget
{
    Q_OBJECT

public:
    // Starts the flow at once: without the cloud the page moves on while it is being built.
    explicit StartupPage(const PageContext& context, QWidget* parent = nullptr);

    [[nodiscard]] StartupFlow& flow() const { return *m_flow; }

private:
    StartupFlow* m_flow;
};
