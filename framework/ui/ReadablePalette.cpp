#include "framework/ui/ReadablePalette.h"

#include "framework/FrameworkLog.h"
#include "framework/ui/LitColours.h"
#include "framework/ui/Palette.h"

#include <QApplication>
#include <QEvent>

namespace {
constexpr double kReadable = 4.5;
} // namespace

ReadablePalette::ReadablePalette(QObject* parent) : QObject(parent)
{
    apply();
    qApp->installEventFilter(this);
}

ReadablePalette::~ReadablePalette()
{
    qApp->removeEventFilter(this);
}

bool ReadablePalette::eventFilter(QObject* watched, QEvent* event)
{
    // Queued: the change is still being handed to the widgets, and setting the palette from here would nest another.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !m_pending) {
        m_pending = true;
        QMetaObject::invokeMethod(this, &ReadablePalette::apply, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ReadablePalette::apply()
{
    m_pending = false;
    QPalette palette = QApplication::palette();
    bool changed = false;
    const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive};
    for (std::size_t i = 0; i < m_applied.size(); ++i) {
        const QPalette::ColorGroup group = groups[i];
        const QColor current = palette.color(group, QPalette::PlaceholderText);
        // A colour set here earlier was made for the window colour of its day; judge the palette now in force.
        QPalette source = palette;
        if (m_applied[i].isValid() && current == m_applied[i])
            source.setColor(group, QPalette::PlaceholderText, Qt::transparent);
        const QColor wanted = Palette::readableSecondary(source, group);
        m_applied[i] = wanted != source.color(group, QPalette::PlaceholderText) ? wanted : QColor();
        if (wanted != current) {
            palette.setColor(group, QPalette::PlaceholderText, wanted);
            changed = true;
        }
        // A selection, a chosen entry of a list or a menu's entry under the pointer shows the highlighted text on the
        // highlight, which a desktop may make too light for it (Breeze Dark's blue under its white reads at 2.4:1).
        // One set here is left as it is, even where no shade reached the ratio.
        const QColor highlight = palette.color(group, QPalette::Highlight);
        const QColor onHighlight = palette.color(group, QPalette::HighlightedText);
        if (highlight != m_highlights[i] && Palette::contrast(highlight, onHighlight) < kReadable) {
            m_highlights[i] = LitColours::fillUnder(highlight, onHighlight);
            palette.setColor(group, QPalette::Highlight, m_highlights[i]);
            changed = true;
        }
    }
    if (!changed)
        return;
    qCDebug(lcFramework) << "secondary text colour set to" << palette.color(QPalette::PlaceholderText).name()
                         << "and highlight to" << palette.color(QPalette::Highlight).name() << "for readability on"
                         << palette.color(QPalette::Window).name();
    QApplication::setPalette(palette);
}
