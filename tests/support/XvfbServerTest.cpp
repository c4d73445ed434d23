// The tests' own X server: a window search must find a window that stands all along while the program under test
// opens and closes others, as it does when one sheet follows another.
#include "tests/support/XvfbServer.h"

#include <QList>
#include <QScopeGuard>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <xcb/xcb.h>

namespace {

// A mapped top-level window with this title, on its own connection; the connection's end takes it away.
xcb_connection_t* titledWindow(const QString& display, const QByteArray& title)
{
    xcb_connection_t* connection = xcb_connect(display.toLatin1().constData(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, title.size(),
                        title.constData());
    xcb_map_window(connection, window);
    xcb_flush(connection);
    return connection;
}

} // namespace

TEST(XvfbServer, ASearchFindsAStandingWindowWhileOthersComeAndGo)
{
    XvfbServer server;
    if (!server.start())
        GTEST_SKIP() << "no X server: " << server.error().toStdString();
    xcb_connection_t* keeper = titledWindow(server.display(), "Standing");
    const auto endKeeper = qScopeGuard([keeper] { xcb_disconnect(keeper); });
    ASSERT_EQ(xcb_connection_has_error(keeper), 0);

    // Bursts of windows with children, each gone a moment after it came: a search walking the tree meets some that are
    // gone, as it does beside a program whose sheets and tooltips come and go. The pauses set the pace, so that about
    // one walk in four meets one; they wait for nothing.
    std::atomic_bool done = false;
    std::thread churn([&done, display = server.display()] {
        xcb_connection_t* connection = xcb_connect(display.toLatin1().constData(), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        while (!done) {
            QList<xcb_window_t> made;
            for (int parent = 0; parent < 5; ++parent) {
                const xcb_window_t window = xcb_generate_id(connection);
                xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 10, 10, 0,
                                  XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
                for (int child = 0; child < 10; ++child) {
                    const xcb_window_t inner = xcb_generate_id(connection);
                    xcb_create_window(connection, XCB_COPY_FROM_PARENT, inner, window, 0, 0, 5, 5, 0,
                                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
                    xcb_map_window(connection, inner);
                }
                xcb_map_window(connection, window);
                made << window;
            }
            xcb_flush(connection);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (const xcb_window_t window : made)
                xcb_destroy_window(connection, window);
            // A round trip keeps the requests from piling up faster than the server takes them.
            free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        xcb_disconnect(connection);
    });
    const auto endChurn = qScopeGuard([&] {
        done = true;
        churn.join();
    });

    int found = 0;
    constexpr int searches = 60;
    for (int search = 0; search < searches; ++search)
        found +=
            server.windows({QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Standing$")})
                .size() == 1;
    EXPECT_EQ(found, searches);
}
