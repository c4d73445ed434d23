#include "app/shell/TaskbarEntry.h"

#include "framework/preferences/PreferencesUIModel.h"
#include "platform/windows/TaskbarHint.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Menus, tool tips and the drop-down never have a taskbar entry of their own.
bool isAppWindow(const QWidget* widget)
{
    return widget->isWindow() && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog);
}

} // namespace

TaskbarEntry::TaskbarEntry(PreferencesUIModel& prefs, QObject* parent) : QObject(parent), m_prefs(prefs)
{
    if (!TaskbarHint::supported())
        return;
    QApplication::instance()->installEventFilter(this);
    connect(&m_prefs, &PreferencesUIModel::disableDockIconChanged, this, &TaskbarEntry::applyToAll);
    connect(&m_prefs, &PreferencesUIModel::launchAsToolbarChanged, this, &TaskbarEntry::applyToAll);
}

bool TaskbarEntry::hidden() const
{
    return m_prefs.launchAsToolbar() && m_prefs.disableDockIcon();
}

bool TaskbarEntry::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window maps, so it maps with the hint already set.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isAppWindow(widget) && hidden())
            TaskbarHint::apply(widget->windowHandle(), true);
    }
    return QObject::eventFilter(watched, event);
}

void TaskbarEntry::applyToAll()
{
    const bool skip = hidden();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (isAppWindow(widget) && widget->windowHandle())
            TaskbarHint::apply(widget->windowHandle(), skip);
}
