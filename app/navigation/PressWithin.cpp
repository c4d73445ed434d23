/*
 * Keeps one application-wide event filter and a list of watched widgets with their callbacks.
 * watch() creates the filter on first use and adds to the list. The filter calls every callback
 * whose widget is, or contains, the pressed widget, and then lets the press go on.
 */
#include "app/navigation/PressWithin.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace {

class PressFilter : public QObject
{
public:
    explicit PressFilter(QObject* application) : QObject(application) { application->installEventFilter(this); }

    void add(QWidget* area, std::function<void()> pressed)
    {
        // Areas whose widget was destroyed are dropped here, at the next registration, not when
        // they die.
        std::erase_if(m_areas, [](const Area& watched) { return !watched.widget; });
        m_areas.push_back({area, std::move(pressed)});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // A copy: an answer may build or delete areas.
        const std::vector<Area> areas = m_areas;
        for (const Area& area : areas)
            if (area.widget && (area.widget == widget || area.widget->isAncestorOf(widget)))
                area.pressed();
        // Returning false lets the press reach its widget as usual.
        return false;
    }

private:
    struct Area
    {
        QPointer<QWidget> widget;
        std::function<void()> pressed;
    };
    std::vector<Area> m_areas;
};

} // namespace

namespace PressWithin {

void watch(QWidget* area, std::function<void()> pressed)
{
    // Owned by the application, so a test's next application gets a filter of its own.
    static QPointer<PressFilter> filter;
    if (!filter)
        filter = new PressFilter(QCoreApplication::instance());
    filter->add(area, std::move(pressed));
}

} // namespace PressWithin
