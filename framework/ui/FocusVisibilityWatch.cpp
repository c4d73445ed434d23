/*
 * Feeds the application's one FocusVisibility from an application-wide event filter and announces
 * each change of its answer. Presses, drops, shortcuts and focus arrivals reach the rule here, and
 * keys come through keyAnswered. Each path takes the answer before and after, so shownChanged
 * fires only when it flips. Every event is passed on untouched.
 */
#include "framework/ui/FocusVisibilityWatch.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

FocusVisibilityWatch& FocusVisibilityWatch::shared()
{
    // The watch is a child of the application object, so the QPointer empties when the application
    // deletes it, and a later call makes a new one instead of returning a dangling reference.
    static QPointer<FocusVisibilityWatch> watch;
    if (!watch)
        watch = new FocusVisibilityWatch(QCoreApplication::instance());
    return *watch;
}

FocusVisibilityWatch::FocusVisibilityWatch(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

void FocusVisibilityWatch::keyAnswered(const QKeyEvent& key)
{
    const bool before = m_rule.shown();
    m_rule.keyPressed(key.key(), key.modifiers());
    if (m_rule.shown() != before)
        Q_EMIT shownChanged(m_rule.shown());
}

bool FocusVisibilityWatch::eventFilter(QObject*, QEvent* event)
{
    const bool before = m_rule.shown();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TabletPress:
    case QEvent::TouchBegin:
    // A drag from another program brings no press here; the drop is the pointer's all the same.
    case QEvent::Drop:
        m_rule.pointerPressed();
        break;
    case QEvent::KeyPress:
        // Returns at once because keyAnswered already compares and signals; falling through would
        // compare against the older `before` and emit a second time.
        keyAnswered(static_cast<QKeyEvent&>(*event));
        return false;
    // A key the shortcut map takes never arrives as a press.
    case QEvent::Shortcut:
        m_rule.shortcutUsed();
        break;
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
