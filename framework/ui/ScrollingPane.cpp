#include "framework/ui/ScrollingPane.h"

#include "framework/ui/ScreenFit.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

ScrollingPane::ScrollingPane(QWidget* parent) : KitScrollArea(Qt::Vertical | Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("scrollingPane"));
    // The controls inside are the Tab stops; the pane itself would be one that shows nothing.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("scrollingPaneContent"));
    setWidget(content);
    // QScrollArea paints its content with the window colour; the window's own background shows instead.
    content->setAutoFillBackground(false);
}

ScrollingPane* ScrollingPane::fill(QWidget& window)
{
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* pane = new ScrollingPane(&window);
    layout->addWidget(pane);
    return pane;
}

ScrollingPane* ScrollingPane::around(const QWidget& inside)
{
    for (QWidget* parent = inside.parentWidget(); parent; parent = parent->parentWidget())
        if (auto* pane = qobject_cast<ScrollingPane*>(parent))
            return pane;
    return nullptr;
}

void ScrollingPane::toTop()
{
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

QSize ScrollingPane::sizeHint() const
{
    const QWidget* content = widget();
    if (!content)
        return QScrollArea::sizeHint();
    QSize whole = content->sizeHint().expandedTo(content->minimumSizeHint());
    const QSize room = ScreenFit::room(*window());
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // A bar across one side takes room from the other.
    if (whole.height() > room.height())
        whole.rwidth() += bar;
    if (whole.width() > room.width())
        whole.rheight() += bar;
    return whole.boundedTo(room);
}

bool ScrollingPane::eventFilter(QObject* watched, QEvent* event)
{
    // A window that takes its content's size follows content that grew or shrank.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
