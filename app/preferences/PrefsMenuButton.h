#pragma once

// One page button of the preferences bar: the page's symbol over its title, filled while its page is on show. A
// click switches to the page unless the window's veto says no.
#include "framework/preferences/prefsSwitcher.h"

#include <QAbstractButton>

class PreferencesUIModel;
class prefsBlocker;

class PrefsMenuButton : public QAbstractButton
{
    Q_OBJECT

public:
    PrefsMenuButton(PreferencesUIModel& prefs, prefsSwitcher menuItem, prefsBlocker& blocker,
                    QWidget* parent = nullptr);

    [[nodiscard]] prefsSwitcher menuItem() const { return m_menuItem; }
    [[nodiscard]] bool isSelected() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose();

    PreferencesUIModel& m_prefs;
    prefsSwitcher m_menuItem;
    prefsBlocker& m_blocker;
};
