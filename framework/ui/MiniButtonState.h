#pragma once

// The hover rule of the mini buttons: pointer entry and exit set the flag, every click inverts it (so a clicked
// badge drops its highlight until the pointer leaves and comes back). A hovered badge is the accent colour with a
// white symbol; otherwise the button's own colour at its opacity, with the symbol in the label colour.
#include <QColor>

class MiniButtonState
{
public:
    [[nodiscard]] bool hover() const { return m_hover; }
    void enter() { m_hover = true; }
    void leave() { m_hover = false; }
    void click() { m_hover = !m_hover; }

    [[nodiscard]] static QColor badgeColor(bool hover, QColor buttonColor, qreal buttonOpacity, const QColor& accent);
    [[nodiscard]] static QColor symbolColor(bool hover, const QColor& labelColor);

private:
    bool m_hover = false;
};
