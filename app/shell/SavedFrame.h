#pragma once

// The main window's frame as kept across runs, in the bytes QWidget::saveGeometry() writes (every version of them),
// and where it goes on the screen of a later run. The sizes and places are points, whatever the scale then and now:
// a frame saved at 100 % and read at 200 % keeps its size and place, and gives way only where the screen is smaller.
// Qt's own reading sets aside every frame saved on a screen of another width in points, and so every frame saved
// before the scale changed.
#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>

class QByteArray;

struct SavedFrame
{
    // The window without the window manager's frame.
    QRect place;
    // The window manager's frame around it when it was saved.
    QMargins frame;
    bool maximized = false;
    bool fullScreen = false;

    // Nothing for bytes that are not a saved frame.
    [[nodiscard]] static std::optional<SavedFrame> read(const QByteArray& bytes);

    // `place` moved, and shrunk no smaller than `minimum`, only as far as needed for it inside `frame` to lie within
    // `area`. Where even the least size does not fit, the frame's top left corner stays inside, so the title bar can be
    // reached.
    [[nodiscard]] static QRect fitted(QRect place, const QMargins& frame, const QRect& area, const QSize& minimum);
};
