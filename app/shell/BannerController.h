#pragma once

// One banner's life: it opens at 64 points, grows to 80 with the "Don't display notifications" box while the pointer
// rests on it, and closes when its time is up (unless the pointer is on it), when the pointer leaves after entering,
// or on a click while the pointer is on it. Closing clears the sheet's message.
#include "platform/dispatch/Clock.h"

#include <QObject>

class NotificationSheet;

class BannerController : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BannerController)

public:
    static constexpr int minFrameHeight = 64;
    static constexpr int maxFrameHeight = 80;

    // Takes the sheet's duration as it is now.
    BannerController(NotificationSheet& sheet, Clock& clock, QObject* parent = nullptr);

    void appeared();
    void setHovering(bool hovering);
    void clicked();

    [[nodiscard]] int frameHeight() const { return m_frameHeight; }
    [[nodiscard]] bool hovering() const { return m_hovering; }
    // The checkbox row shows while the pointer is on the banner.
    [[nodiscard]] bool showsCheckbox() const { return m_hovering; }

    // The symbol for the sender's platform.
    static QString symbolFor(const QString& senderOS);

Q_SIGNALS:
    void frameHeightChanged(int height);
    void hoveringChanged(bool hovering);
    void closed();

private:
    void close();
    void setFrameHeight(int height);

    NotificationSheet& m_sheet;
    Clock& m_clock;
    double m_duration;
    bool m_hovering = false;
    bool m_hasHovered = false;
    bool m_closed = false;
    int m_frameHeight = 0;
};
