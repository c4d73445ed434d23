/*
 * Asks the X server where an embedded window sits: the window needs a parent other than the root,
 * then its size is read and its origin translated into root coordinates, and both are scaled into
 * logical pixels.
 */
#include "platform/windows/DockedPlace.h"

#include "platform/x11/X11Connection.h"

#include <QWindow>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

} // namespace

std::optional<QRect> DockedPlace::of(const QWindow* window)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window || !window->handle())
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr),
                                             &std::free);
    // A failed query, no parent, or the root as parent means a top-level window, so there is no
    // answer.
    if (!tree || tree->parent == XCB_WINDOW_NONE || tree->parent == tree->root)
        return std::nullopt;
    const Owned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    const Owned<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, tree->root, 0, 0),
                                        nullptr),
        &std::free);
    if (!geometry || !origin)
        return std::nullopt;
    // X reports device pixels: at ratio 2, width 48 at x 100 becomes width 24 at x 50; a ratio of
    // zero or less counts as 1.
    const qreal ratio = window->devicePixelRatio() > 0 ? window->devicePixelRatio() : 1.0;
    return QRect(QPoint(qRound(origin->dst_x / ratio), qRound(origin->dst_y / ratio)),
                 QSize(qRound(geometry->width / ratio), qRound(geometry->height / ratio)));
}
