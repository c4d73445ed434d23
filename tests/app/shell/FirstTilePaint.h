#pragma once

#include "app/tokens/TokenTile.h"

#include <QApplication>
#include <QEvent>
#include <functional>

// Calls `atFirstTile` once, while the first token tile paints: in a list's first frame, before the tiles it left out
// are built.
class FirstTilePaint : public QObject
{
public:
    explicit FirstTilePaint(std::function<void(TokenTile&)> atFirstTile) : m_atFirstTile(std::move(atFirstTile))
    {
        qApp->installEventFilter(this);
    }
    ~FirstTilePaint() override { qApp->removeEventFilter(this); }

    [[nodiscard]] bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint)
            if (auto* tile = qobject_cast<TokenTile*>(watched)) {
                m_seen = true;
                m_atFirstTile(*tile);
            }
        return false;
    }

private:
    std::function<void(TokenTile&)> m_atFirstTile;
    bool m_seen = false;
};
