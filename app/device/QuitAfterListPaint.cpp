#include "app/device/QuitAfterListPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

QuitAfterListPaint::QuitAfterListPaint(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool QuitAfterListPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_seen && event->type() == QEvent::Paint && watched->inherits("TokenTile")) {
        m_seen = true;
        // After this paint has reached the window.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
}
