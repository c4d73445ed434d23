#pragma once

// The kit's scroll area: no frame, its content as wide as the area, a bar only along the directions it scrolls and
// only while there is more to see than fits, and a hover that follows the pointer when the content moves under it.
// A wheel turn moves rows under a pointer that stands still, and no pointer event tells them, so the row the
// pointer left would keep its hover look and the one it now rests on would not take it. A control the keyboard
// reaches in it comes into view with room for its focus ring, however the focus came (Tab, Shift+Tab round the
// window's end, a shortcut).
#include <QScrollArea>

class KitScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit KitScrollArea(Qt::Orientations scrolls, QWidget* parent = nullptr);
    ~KitScrollArea() override;
    KitScrollArea(const KitScrollArea&) = delete;
    KitScrollArea& operator=(const KitScrollArea&) = delete;

private:
    void pointerStays();
    void bringIntoView(QWidget* focus);

    QMetaObject::Connection m_focusMoves;
};
