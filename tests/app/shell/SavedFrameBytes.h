#pragma once

// A main window's frame as QWidget::saveGeometry() writes it: the window at `place`, the window manager's `frame`
// around it, on a screen `screenWidth` points wide. Version 2 is what Qt wrote before it kept the window's own place.
#include <QByteArray>
#include <QDataStream>
#include <QMargins>
#include <QRect>

inline QByteArray savedFrameBytes(const QRect& place, const QMargins& frame, int screenWidth, quint16 version = 3)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    out << quint32(0x1D9D0CB) << version << quint16(0) << place.marginsAdded(frame) << place << qint32(0) << quint8(0)
        << quint8(0) << qint32(screenWidth);
    if (version > 2)
        out << place;
    return bytes;
}
