#include "framework/ui/ReadablePalette.h"

#include "framework/FrameworkLog.h"
#include "framework/ui/Palette.h"

#include <QApplication>
#include <QEvent>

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
    }
    if (!changed)
        return;
    qCDebug(lcFramework) << "secondary text colour set to" << palette.color(QPalette::PlaceholderText).name()
                         << "for readability on" << palette.color(QPalette::Window).name();
    QApplication::setPalette(palette);
}
