/*
 * Sets and reads the EWMH skip-taskbar state of a window over Qt's xcb connection. Atoms are
 * interned by name on each call, and stateAtoms reads the window's _NET_WM_STATE list. apply
 * chooses by visibility: a shown window's state is the window manager's, so a client message goes
 * to the root window, while a hidden window gets its property rewritten directly and carries it
 * into its next mapping. isSkipping looks for the skip atom in that list.
 */
#include "platform/windows/TaskbarHint.h"

#include "platform/x11/X11Connection.h"

#include <QLoggingCategory>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcWindows, "orvane.platform.windows")

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // only_if_exists is 0, so the server creates a missing atom; a failed reply yields
    // XCB_ATOM_NONE.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<xcb_atom_t> stateAtoms(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state)
{
    // Asks for up to 1024 32-bit units of the list without deleting it; a missing property, or one
    // of another format or type, gives an empty list.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so 12 bytes give three atoms.
    return {data, data + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t)};
}

} // namespace

namespace TaskbarHint {

bool supported()
{
    return x11Connection() != nullptr;
}

void apply(QWindow* window, bool skip)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE) {
        qCWarning(lcWindows) << "the X server knows no window state atoms; the taskbar hint is not applied";
        return;
    }
    if (window->isVisible()) {
        // A mapped window's state belongs to the window manager: ask it (EWMH _NET_WM_STATE client message).
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = state;
        event.data.data32[0] = skip ? 1 : 0; // add or remove
        event.data.data32[1] = skipTaskbar;
        event.data.data32[3] = 1; // from a normal application
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        // This mask makes the window manager on the root receive the request, as EWMH asks for
        // state changes.
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection);
        return;
    }
    // A hidden window carries the state into its next mapping.
    std::vector<xcb_atom_t> atoms = stateAtoms(connection, id, state);
    // Erasing first keeps the atom from appearing twice when skip is set on a window that already
    // has it, and removes it when skip is false.
    std::erase(atoms, skipTaskbar);
    if (skip)
        atoms.push_back(skipTaskbar);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                        atoms.data());
    xcb_flush(connection);
}

bool isSkipping(QWindow* window)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window)
        return false;
    const std::vector<xcb_atom_t> atoms =
        stateAtoms(connection, xcb_window_t(window->winId()), atom(connection, "_NET_WM_STATE"));
    return std::find(atoms.begin(), atoms.end(), atom(connection, "_NET_WM_STATE_SKIP_TASKBAR")) != atoms.end();
}

} // namespace TaskbarHint
