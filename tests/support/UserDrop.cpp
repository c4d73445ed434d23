/*
 * Drives a drag through the window's own event handling instead of calling the widget: the first
 * moveTo sends a drag-enter to the control's window, each moveTo then sends a drag-move carrying
 * the last answer, and drop or leave ends it. m_window marks a drag in progress and m_accepted
 * holds the action last taken. Drop and leave clear both, so the destructor sends a leave only for
 * a drag that was never dropped.
 */
#include "tests/support/UserDrop.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QWidget>
#include <QWindow>

UserDrag::UserDrag(const QMimeData& data, Qt::DropActions actions) : m_data(data), m_actions(actions) {}

UserDrag::~UserDrag()
{
    leave();
}

// Sends nothing and fails when the window has no handle, the control is hidden, or the drag
// already entered another window.
bool UserDrag::moveTo(QWidget* control, std::optional<QPoint> at)
{
    QWidget* window = control->window();
    QWindow* handle = window->windowHandle();
    if (!handle || !control->isVisible() || (m_window && m_window != handle))
        return false;
    m_point = control->mapTo(window, at.value_or(control->rect().center()));
    if (!m_window) {
        m_window = handle;
        QDragEnterEvent enter(m_point, m_actions, &m_data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &enter);
        m_accepted = enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
    }
    // As the window system does: the move carries what the window answered when the drag came in.
    QDragMoveEvent move(m_point, m_actions, &m_data, Qt::LeftButton, Qt::NoModifier);
    // Only an action among those offered is pre-accepted; otherwise the move goes out unaccepted
    // and the window must take it itself.
    if (m_accepted != Qt::IgnoreAction && (m_actions & m_accepted)) {
        move.setDropAction(m_accepted);
        move.accept();
    }
    QCoreApplication::sendEvent(handle, &move);
    m_accepted = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    return m_accepted != Qt::IgnoreAction;
}

bool UserDrag::drop()
{
    if (!m_window)
        return false;
    // Let go over something that refused the drag: only a leave goes to the window, and no drop
    // event.
    if (m_accepted == Qt::IgnoreAction || !(m_actions & m_accepted)) {
        leave();
        return false;
    }
    QDropEvent dropped(QPointF(m_point), m_actions, &m_data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &dropped);
    m_window = nullptr;
    m_accepted = Qt::IgnoreAction;
    return dropped.isAccepted();
}

void UserDrag::leave()
{
    if (!m_window)
        return;
    QDragLeaveEvent left;
    QCoreApplication::sendEvent(m_window, &left);
    m_window = nullptr;
    m_accepted = Qt::IgnoreAction;
}

bool userDrop(QWidget* control, const QMimeData& data)
{
    UserDrag drag(data);
    return drag.moveTo(control) && drag.drop();
}
