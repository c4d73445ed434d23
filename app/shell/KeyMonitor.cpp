#include "app/shell/KeyMonitor.h"

#include "app/shell/KeyboardEvent.h"
#include "framework/ui/ArrowKeys.h"
#include "framework/ui/FocusVisibilityWatch.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

namespace {

// The top-level widget a key event is addressed to: a widget's own window, or the widget behind a window object.
QWidget* windowOf(QObject* receiver)
{
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        return widget->window();
    if (auto* window = qobject_cast<QWindow*>(receiver)) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window)
                return top;
    }
    return nullptr;
}

// The widget with the keyboard focus in the window a key event is addressed to.
QWidget* focusFor(QObject* receiver)
{
    QWidget* active = QApplication::activeWindow();
    QWidget* target = windowOf(receiver);
    QWidget* keyed = target ? target : active;
    if (!keyed)
        return nullptr;
    return keyed == active ? QApplication::focusWidget() : keyed->focusWidget();
}

QAbstractButton* focusedButton(QObject* receiver)
{
    auto* button = qobject_cast<QAbstractButton*>(focusFor(receiver));
    return button && button->isEnabled() ? button : nullptr;
}

} // namespace

KeyMonitor::KeyMonitor(KeyboardEvent& keyboard, State state, QObject* parent)
    : QObject(parent), m_keyboard(keyboard), m_state(std::move(state))
{
}

BlockedKeyChooser::KeyWindow KeyMonitor::keyWindow(QObject* receiver)
{
    BlockedKeyChooser::KeyWindow window;
    QWidget* active = QApplication::activeWindow();
    QWidget* target = windowOf(receiver);
    window.menuOpen = QApplication::activePopupWidget() != nullptr;
    // Alerts, the password prompt and file dialogs are modal; a key sent to one is its own even before it is active.
    window.modalPanel = (active && active->isModal()) || (target && target->isModal());
    // The window the key is addressed to decides, even before Qt counts it active.
    QWidget* keyed = target ? target : active;
    window.exists = keyed != nullptr;
    if (!keyed)
        return window;
    QWidget* focus = focusFor(receiver);
    window.buttonFocused = focusedButton(receiver) != nullptr;
    window.arrowsAnswered = focus && ArrowKeys::answeredFor(focus);
    window.textFocused = qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
                         qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
                         qobject_cast<QKeySequenceEdit*>(focus) ||
                         (qobject_cast<QComboBox*>(focus) && static_cast<QComboBox*>(focus)->isEditable());
    window.identifier = keyed->objectName();
    return window;
}

bool KeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto& key = static_cast<QKeyEvent&>(*event);
        const bool same =
            m_delivery.active && ((m_delivery.timestamp == key.timestamp() && m_delivery.key == key.key() &&
                                   m_delivery.autoRepeat == key.isAutoRepeat()) ||
                                  (m_delivery.menuRequest && key.key() == Qt::Key_Menu));
        if (!same) {
            FocusVisibilityWatch::shared().keyAnswered(key);
            const bool swallow = keyDown(watched, KeyPress::fromEvent(key));
            m_delivery = {key.timestamp(), key.key(), key.isAutoRepeat(), swallow, true, false};
        }
        if (m_delivery.swallow && event->type() == QEvent::ShortcutOverride)
            event->accept(); // no shortcut either
        return m_delivery.swallow;
    }
    case QEvent::ContextMenu: {
        const auto& request = static_cast<QContextMenuEvent&>(*event);
        if (request.reason() != QContextMenuEvent::Keyboard)
            break;
        // X11 turns the Menu key into this request, sent ahead of the key's own press: it is that press.
        if (!(m_delivery.active && m_delivery.menuRequest)) {
            FocusVisibilityWatch::shared().keyAnswered(QKeyEvent(QEvent::KeyPress, Qt::Key_Menu, request.modifiers()));
            const KeyPress press = KeyPress::fromQt(Qt::Key_Menu, request.modifiers(), QString(), request.timestamp());
            const bool swallow = keyDown(watched, press);
            m_delivery = {request.timestamp(), Qt::Key_Menu, false, swallow, true, true};
        }
        if (m_delivery.swallow)
            event->accept();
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
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool KeyMonitor::keyDown(QObject* receiver, KeyPress press)
{
    const BlockedKeyChooser::KeyWindow window = keyWindow(receiver);
    // Views must not act on a key that a focused button, a dialog or a menu answers: it is not recorded.
    switch (BlockedKeyChooser::buttonKey(window, press.key, press.command || press.option || press.control)) {
    case BlockedKeyChooser::ButtonKey::click:
        // Clicked on a later turn: its action may open a dialog of its own, which must not run inside this filter
        // while the press is still being delivered.
        if (!press.autoRepeat)
            focusedButton(receiver)->animateClick();
        return true;
    case BlockedKeyChooser::ButtonKey::own:
        return false;
    case BlockedKeyChooser::ButtonKey::none:
        break;
    }
    if (window.modalPanel || window.menuOpen)
        return false;
    press.window = windowOf(receiver);
    const bool lockScreen = m_state.lockScreenTakes && m_state.lockScreenTakes(press);
    // The main window may come up or change page while the drop-down is open; its list must not become the
    // drop-down's, or Return would copy a code and press the drop-down's focused button too.
    const std::optional<QList<Keycode>> own = m_state.ownKeys ? m_state.ownKeys(press) : std::nullopt;
    const auto choice = BlockedKeyChooser::choose(lockScreen ? BlockedKeyChooser::Variant::lockScreen
                                                             : BlockedKeyChooser::Variant::main,
                                                  window, own.has_value(), own.value_or(m_keyboard.blockedKeys()));
    if (choice.replacesBlockedKeys && !own)
        m_keyboard.setBlockedKeys(choice.list);
    const bool swallow = m_keyboard.keyDown(press, choice.list) == KeyboardEvent::Verdict::swallow;
    // A view that answered the request with a menu of its own has taken it: the focused widget must not open another.
    return swallow || (press.contextMenu && QApplication::activePopupWidget());
}
