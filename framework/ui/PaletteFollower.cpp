/*
 * Reapplies a widget's look each time its palette changes. A Follower, made a child of the widget
 * so it is deleted with it, filters the widget's events and runs the look once when created and
 * again after every PaletteChange.
 */
#include "framework/ui/PaletteFollower.h"

#include "framework/ui/Palette.h"

#include <QEvent>
#include <QWidget>

namespace {

class Follower : public QObject
{
public:
    Follower(QWidget* widget, std::function<void()> look) : QObject(widget), m_look(std::move(look))
    {
        widget->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange && !m_applying)
            apply();
        return false;
    }

private:
    void apply()
    {
        // Raised while the look runs, so the PaletteChange caused by a look that sets the widget's
        // own palette is skipped rather than running it again.
        m_applying = true;
        m_look();
        m_applying = false;
    }

    std::function<void()> m_look;
    bool m_applying = false;
};

} // namespace

namespace PaletteFollower {

void follow(QWidget* widget, std::function<void()> look)
{
    // Owned by the widget through its QObject parent, not by the caller.
    new Follower(widget, std::move(look));
}

void textColour(QWidget* widget, const QString& colourName)
{
    follow(widget, [widget, colourName] {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, Palette::color(colourName, widget));
        widget->setPalette(palette);
    });
}

void styleSheet(QWidget* widget, QWidget* source, std::function<QString()> sheet)
{
    widget->setFont(widget->font());
    follow(source, [widget, sheet = std::move(sheet)] { widget->setStyleSheet(sheet()); });
}

} // namespace PaletteFollower
