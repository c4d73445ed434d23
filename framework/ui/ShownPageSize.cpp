#include "framework/ui/ShownPageSize.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

constexpr const char* ownPolicy = "shownPageSize.ownPolicy";

// A page's own policy on show; "ignored" out of sight, which a stack's layout leaves out of its least size.
void place(QWidget& page, bool shown)
{
    QVariant own = page.property(ownPolicy);
    if (!own.isValid()) {
        own = QVariant::fromValue(page.sizePolicy());
        page.setProperty(ownPolicy, own);
    }
    page.setSizePolicy(shown ? own.value<QSizePolicy>() : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
}

void placeAll(QStackedWidget& stack)
{
    for (int i = 0; i < stack.count(); ++i)
        place(*stack.widget(i), i == stack.currentIndex());
}

// Pages come and go after the stack is followed: a page added is placed once it is in the stack.
class PageWatch : public QObject
{
public:
    explicit PageWatch(QStackedWidget& stack) : QObject(&stack), m_stack(stack) { stack.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_stack && event->type() == QEvent::LayoutRequest)
            placeAll(m_stack);
        return QObject::eventFilter(watched, event);
    }

private:
    QStackedWidget& m_stack;
};

} // namespace

namespace ShownPageSize {

void follow(QStackedWidget& stack)
{
    QObject::connect(&stack, &QStackedWidget::currentChanged, &stack, [&stack] { placeAll(stack); });
    new PageWatch(stack);
    placeAll(stack);
}

void follow(QTabWidget& tabs)
{
    if (auto* stack = tabs.findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        follow(*stack);
}

} // namespace ShownPageSize
