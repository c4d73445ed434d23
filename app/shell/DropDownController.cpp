/*
 * Tracks whether the drop-down is shown and drives the injected window callbacks, posting the open
 * and close notifications and emitting shownChanged only when that state really changes.
 */
#include "app/shell/DropDownController.h"

#include "platform/events/NotificationNames.h"

DropDownController::DropDownController(Windows windows, Hooks hooks, QObject* parent)
    : QObject(parent), m_windows(std::move(windows)), m_hooks(std::move(hooks))
{
}

void DropDownController::toggle(Sender sender)
{
    if (m_shown)
        close();
    else
        open(sender);
}

void DropDownController::open(Sender sender)
{
    if (m_shown)
        return;
    // Only tray and shortcut requests give way to a waiting question, and the drop-down then stays
    // closed.
    if (sender != Sender::application && m_windows.questionWaiting && m_windows.questionWaiting()) {
        if (m_windows.showQuestion)
            m_windows.showQuestion();
        return;
    }
    if (m_hooks.stopNoInteractionTimer)
        m_hooks.stopNoInteractionTimer();
    if (sender != Sender::application && m_windows.closeOtherWindows)
        m_windows.closeOtherWindows();
    m_windows.show();
    m_shown = true;
    if (m_hooks.post)
        m_hooks.post(Notification::toolbarOpen);
    Q_EMIT shownChanged(true);
}

void DropDownController::close()
{
    if (!m_shown)
        return;
    // Cleared before hide(), so a close() re-entered from the hide callback stops at the guard.
    m_shown = false;
    m_windows.hide();
    if (m_hooks.post)
        m_hooks.post(Notification::toolbarClose);
    Q_EMIT shownChanged(false);
}
