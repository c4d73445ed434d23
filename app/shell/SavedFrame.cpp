/*
 * Turns the bytes QWidget::saveGeometry() writes into a SavedFrame, and fits a saved place onto a
 * screen area. read checks the header, reads the fields each version adds, picks the place to
 * restore and derives the frame margins from the outer and inner rectangles; fitted then bounds
 * size and position.
 */
#include "app/shell/SavedFrame.h"

#include <QByteArray>
#include <QDataStream>
#include <algorithm>

namespace {

constexpr quint32 magicNumber = 0x1D9D0CB;
constexpr quint16 newestVersion = 3;

// Like std::clamp, but an empty range (high below low, the window wider than the room) gives low
// instead of being undefined, e.g. low 8 and high -30 give 8.
int bounded(int low, int value, int high)
{
    return high < low ? low : std::clamp(value, low, high);
}

} // namespace

std::optional<SavedFrame> SavedFrame::read(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    in >> magic >> major >> minor;
    // The minor version is read but never checked; only the major one decides which fields follow.
    if (in.status() != QDataStream::Ok || magic != magicNumber || major < 1 || major > newestVersion)
        return std::nullopt;
    QRect outer;
    QRect normal;
    QRect geometry;
    qint32 screenNumber = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    qint32 screenWidth = 0;
    in >> outer >> normal >> screenNumber >> maximized >> fullScreen;
    // Later versions append fields: the screen width from version 2, the window's own geometry
    // from version 3.
    if (major > 1)
        in >> screenWidth;
    if (major > 2)
        in >> geometry;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    // Before version 3 only the normal place was kept; a maximised window comes back there.
    const QRect inner = major > 2 ? geometry : normal;
    SavedFrame saved;
    saved.maximized = maximized != 0;
    saved.fullScreen = fullScreen != 0;
    saved.place = saved.maximized || saved.fullScreen ? normal : inner;
    if (!saved.place.isValid())
        return std::nullopt;
    // Qt's right() and bottom() are inclusive, which cancels out: outer 0,0 to 999,799 and inner
    // 8,30 to 991,791 give margins 8, 30, 8, 8.
    if (inner.isValid() && outer.contains(inner))
        saved.frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                               outer.bottom() - inner.bottom());
    return saved;
}

QRect SavedFrame::fitted(QRect place, const QMargins& frame, const QRect& area, const QSize& minimum)
{
    // The minimum is applied last, so it wins over the room left inside the frame.
    place.setSize(place.size().boundedTo(area.size().shrunkBy(frame)).expandedTo(minimum));
    // Area left 0 and right 1919, frame 8 on each side and width 1000 allow a left edge from 8 to
    // 911.
    place.moveLeft(bounded(area.left() + frame.left(), place.left(), area.right() - frame.right() - place.width() + 1));
    place.moveTop(bounded(area.top() + frame.top(), place.top(), area.bottom() - frame.bottom() - place.height() + 1));
    return place;
}
