#pragma once

// Keeps secondary and highlighted text readable on the palette the desktop hands over, at start and after every theme
// or palette change. Secondary labels are drawn in the placeholder colour, which a desktop theme may leave at Qt's
// half-transparent black: invisible on a dark window. Highlighted text stands on the highlight, which a desktop may
// make too light for it: the highlight is shaded until it reads.
#include <QColor>
#include <QObject>
#include <array>

class ReadablePalette : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadablePalette)

public:
    explicit ReadablePalette(QObject* parent = nullptr);
    ~ReadablePalette() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    // The colours set here for the active and the inactive group; invalid where the palette's own one stands.
    std::array<QColor, 2> m_applied;
    // The highlights set here, likewise.
    std::array<QColor, 2> m_highlights;
    bool m_pending = false;
};
