#pragma once

// Quits the application once `widget` has painted for the first time.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // As the program's own switch does: the loop ends before its next event, after this repaint's flush.
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};
