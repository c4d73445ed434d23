#pragma once

// Drops as a user does: dragged over the control and let go there, handed to the control's window as the window
// system hands a drag to the window under the pointer; the window gives it to the widget under the point or the
// nearest one around it that takes drops.
#include <QMimeData>
#include <QPoint>
#include <QPointer>
#include <optional>

class QWidget;
class QWindow;

// A drag held over one window: it enters where it first moves, follows the pointer from point to point, and ends in a
// drop, or leaves when it is let go where nothing takes it or is dropped as an object.
class UserDrag
{
public:
    explicit UserDrag(const QMimeData& data, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction);
    ~UserDrag();
    UserDrag(const UserDrag&) = delete;
    UserDrag& operator=(const UserDrag&) = delete;

    // Moves the pointer over the control, at its centre or at `at` in its own coordinates. Whether what lies there
    // takes the drag. A drag stays in the window it entered.
    bool moveTo(QWidget* control, std::optional<QPoint> at = {});
    // Lets go where the pointer is; whether the drop was taken. Let go where nothing took the drag, it only leaves.
    bool drop();

private:
    void leave();

    const QMimeData& m_data;
    Qt::DropActions m_actions;
    QPointer<QWindow> m_window;
    QPoint m_point;
    Qt::DropAction m_accepted = Qt::IgnoreAction;
};

// Drags over the control's centre and lets go there; whether the drop was taken.
[[nodiscard]] bool userDrop(QWidget* control, const QMimeData& data);
