#include "app/shell/KeyMonitor.h"

#include "app/shell/KeyboardEvent.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

KeyMonitor::KeyMonitor(KeyboardEvent& keyboard, State state, QObject* parent)
    : QObject(parent), m_keyboard(keyboard), m_state(std::move(state))
{
}

BlockedKeyChooser::KeyWindow KeyMonitor::keyWindow()
{
    BlockedKeyChooser::KeyWindow window;
    QWidget* active = QApplication::activeWindow();
    window.exists = active != nullptr;
    if (!active)
        return window;
    QWidget* focus = QApplication::focusWidget();
    window.textFocused = qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
                         qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
                         qobject_cast<QKeySequenceEdit*>(focus) ||
                         (qobject_cast<QComboBox*>(focus) && static_cast<QComboBox*>(focus)->isEditable());
    window.modalPanel = QApplication::activeModalWidget() != nullptr;
    window.identifier = active->objectName();
    return window;
}

bool KeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto& key = static_cast<QKeyEvent&>(*event);
        const bool same = m_delivery.active && m_delivery.timestamp == key.timestamp() && m_delivery.key == key.key() &&
                          m_delivery.autoRepeat == key.isAutoRepeat();
        if (!same) {
            m_delivery = {key.timestamp(), key.key(), key.isAutoRepeat(), keyDown(key), true};
        }
        if (m_delivery.swallow && event->type() == QEvent::ShortcutOverride)
            event->accept(); // no shortcut either
        return m_delivery.swallow;
    }
    case QEvent::KeyRelease: {
        auto& key = static_cast<QKeyEvent&>(*event);
        if (m_delivery.active && !key.isAutoRepeat()) {
            m_delivery.active = false;
            m_keyboard.keyUp();
        }
        return false;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool KeyMonitor::keyDown(QKeyEvent& event)
{
    const bool lockScreen = m_state.lockScreenShown && m_state.lockScreenShown();
    const bool dropDown = m_state.dropDownShown && m_state.dropDownShown();
    const auto choice = BlockedKeyChooser::choose(lockScreen ? BlockedKeyChooser::Variant::lockScreen
                                                             : BlockedKeyChooser::Variant::main,
                                                  keyWindow(), dropDown, m_keyboard.blockedKeys());
    if (choice.replacesBlockedKeys)
        m_keyboard.setBlockedKeys(choice.list);
    return m_keyboard.keyDown(KeyPress::fromEvent(event), choice.list) == KeyboardEvent::Verdict::swallow;
}
