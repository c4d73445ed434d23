/*
 * Grabs one key combination on the X root window and turns matching presses, seen by a native
 * event filter on the application, into activated(). setShortcut() always releases the old grab
 * first, then maps the sequence to a keycode and grabs it under each lock-key mask. release()
 * undoes those grabs, and the filter acts only while m_grabbed is set.
 */
#include "platform/hotkey/GlobalHotkey.h"

#include "platform/x11/X11Connection.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

Q_LOGGING_CATEGORY(lcHotkey, "orvane.platform.hotkey")

namespace {

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

constexpr quint8 badAccess = 10;

} // namespace

GlobalHotkey::GlobalHotkey(QObject* parent) : QObject(parent)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalHotkey::~GlobalHotkey()
{
    release();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

GlobalHotkey::Result GlobalHotkey::setShortcut(const QKeySequence& sequence)
{
    release();
    // Kept even when grabbing fails below, so shortcut() reports what was asked for.
    m_sequence = sequence;
    if (sequence.isEmpty())
        return Result::registered;
    auto* connection = x11Connection();
    if (!connection)
        return Result::unsupported;
    m_combination = HotkeyCombination::fromKeySequence(sequence);
    if (!m_combination)
        return Result::invalidKey;

    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, m_combination->keysym);
    // Takes the first keycode that produces the symbol; xcb allocates the list, and it is freed
    // here.
    m_keycode = codes ? codes[0] : 0;
    free(codes);
    xcb_key_symbols_free(symbols);
    if (m_keycode == 0) {
        m_combination.reset();
        return Result::invalidKey;
    }

    const xcb_window_t root = rootWindow(connection);
    bool taken = false;
    for (const quint16 mask : m_combination->grabMasks()) {
        auto cookie =
            xcb_grab_key_checked(connection, 1, root, mask, m_keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // xcb_request_check waits for the server's reply, so each grab's outcome is known before
        // the next.
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            // Only BadAccess counts as taken; other errors are logged, and the result stays
            // registered.
            taken = taken || error->error_code == badAccess;
            qCWarning(lcHotkey) << "grab of" << sequence.toString() << "mask" << mask << "failed with X error"
                                << error->error_code;
            free(error);
        }
    }
    // Set before the check, so release() also ungrabs the masks that did succeed.
    m_grabbed = true;
    if (taken) {
        // A partial grab would fire only in some lock-key states; give the whole combination back.
        release();
        m_sequence = sequence;
        return Result::taken;
    }
    return Result::registered;
}

void GlobalHotkey::release()
{
    if (m_grabbed) {
        if (auto* connection = x11Connection()) {
            const xcb_window_t root = rootWindow(connection);
            for (const quint16 mask : m_combination->grabMasks())
                xcb_ungrab_key(connection, m_keycode, root, mask);
            // Ungrabs expect no reply, so the flush sends them at once.
            xcb_flush(connection);
        }
    }
    m_grabbed = false;
    m_combination.reset();
    m_keycode = 0;
    m_sequence = {};
}

bool GlobalHotkey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!m_grabbed || eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The high bit marks events sent by another client; masking it off makes those presses count
    // too.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    auto* press = static_cast<xcb_key_press_event_t*>(message);
    if (press->detail != m_keycode || !m_combination->matchesState(press->state))
        return false;
    Q_EMIT activated();
    // Consumed, so Qt does not see the press.
    return true;
}
