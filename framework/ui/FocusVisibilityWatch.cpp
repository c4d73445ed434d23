#include "framework/ui/FocusVisibilityWatch.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

FocusVisibilityWatch& FocusVisibilityWatch::shared()
{
    static QPointer<FocusVisibilityWatch> watch;
    if (!watch)
        watch = new FocusVisibilityWatch(QCoreApplication::instance());
    return *watch;
}

FocusVisibilityWatch::FocusVisibilityWatch(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool FocusVisibilityWatch::eventFilter(QObject*, QEvent* event)
{
    const bool before = m_rule.shown();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TabletPress:
    case QEvent::TouchBegin:
        m_rule.pointerPressed();
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        m_rule.keyPressed(key->key(), key->modifiers());
        break;
    }
    case QEvent::FocusIn:
        m_rule.focusMoved(static_cast<QFocusEvent*>(event)->reason());
        break;
    default:
        return false;
    }
    if (m_rule.shown() != before)
        Q_EMIT shownChanged(m_rule.shown());
    return false;
}
