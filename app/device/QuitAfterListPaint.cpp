#include "app/device/QuitAfterListPaint.h"

#include <QCoreApplication>
#include <QEvent>

QuitAfterListPaint::QuitAfterListPaint(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool QuitAfterListPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_seen && event->type() == QEvent::Paint && watched->inherits("TokenTile")) {
        m_seen = true;
        // The loop ends before it takes the next event, and this repaint still reaches the window: work that waits
        // for the first frame is not part of the start.
        QCoreApplication::exit(0);
    }
    return QObject::eventFilter(watched, event);
}
