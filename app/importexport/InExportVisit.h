#pragma once

// One visit of the import/export page, as the navigation model's requests shape it: the tab asked for, and whether
// a waiting import review stays. It stays when the page was opened for it (a drop elsewhere, an opened link) and goes
// when the page is opened from the sidebar or left. Requests that arrive while the page shows are taken at once, so
// none is left over for a later visit.
#include "app/navigation/SidebarMenuItems.h"

#include <QObject>
#include <functional>

class ImportExportUIModel;
class SidebarMenu;

class InExportVisit : public QObject
{
    Q_OBJECT

public:
    // Takes the pending requests; `showTab` gets every tab asked for, now and while the page shows.
    InExportVisit(SidebarMenu* menu, ImportExportUIModel& model, std::function<void(int tab)> showTab,
                  QObject* parent = nullptr);

    // The failed rows of a partial import wait through the next leaving, for the alert's "Try Again".
    void keepReviewOnLeave() { m_keepReviewOnLeave = true; }

private:
    void takeTabRequest();
    void left(sidebarMenuItems to);

    SidebarMenu* m_menu;
    ImportExportUIModel& m_model;
    std::function<void(int)> m_showTab;
    bool m_keepReviewOnLeave = false;
};
