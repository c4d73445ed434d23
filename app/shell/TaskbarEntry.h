#pragma once

// Keeps Orvane's windows out of the taskbar while "Disable taskbar entry." is on (it depends on starting as a
// toolbar-only app): every top-level window gets the hint as it shows, and a change of either setting reaches the
// windows already on screen.
#include <QObject>

class PreferencesUIModel;

class TaskbarEntry : public QObject
{
    Q_OBJECT

public:
    explicit TaskbarEntry(PreferencesUIModel& prefs, QObject* parent = nullptr);

    [[nodiscard]] bool hidden() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyToAll();

    PreferencesUIModel& m_prefs;
};
