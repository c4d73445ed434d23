#include "framework/ui/FittingScrollArea.h"

#include <QEvent>
#include <algorithm>

FittingScrollArea::FittingScrollArea(QWidget* parent) : KitScrollArea(Qt::Vertical, parent)
{
    // The controls inside are the Tab stops; the area itself would be one that shows nothing.
    setFocusPolicy(Qt::NoFocus);
    // The window's own background shows behind the content.
    viewport()->setAutoFillBackground(false);
}

QSize FittingScrollArea::sizeHint() const
{
    const QWidget* content = widget();
    if (!content)
        return KitScrollArea::sizeHint();
    // The content's whole size, where a scroll area's own hint stops at a few lines.
    const QSize whole = content->sizeHint().expandedTo(content->minimumSizeHint());
    const int frame = 2 * frameWidth();
    return {whole.width() + frame, heightForWidth(whole.width() + frame)};
}

bool FittingScrollArea::hasHeightForWidth() const
{
    return widget() != nullptr;
}

int FittingScrollArea::heightForWidth(int width) const
{
    const QWidget* content = widget();
    if (!content)
        return -1;
    const int frame = 2 * frameWidth();
    const int whole = content->hasHeightForWidth() ? content->heightForWidth(width - frame) : -1;
    return (whole >= 0 ? whole : content->sizeHint().height()) + frame;
}

void FittingScrollArea::fitBar()
{
    const QWidget* content = widget();
    if (!content)
        return;
    // A plain area decides at the width its bar leaves: wrapped text a bar once made taller then keeps the bar, even
    // where the area has room for all of it at its whole width.
    const QSize room = maximumViewportSize();
    m_needed = std::max(content->hasHeightForWidth() ? content->heightForWidth(room.width()) : -1,
                        content->minimumSizeHint().height());
    const Qt::ScrollBarPolicy policy = m_needed <= room.height() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
}

void FittingScrollArea::resizeEvent(QResizeEvent* event)
{
    fitBar();
    KitScrollArea::resizeEvent(event);
}

bool FittingScrollArea::viewportEvent(QEvent* event)
{
    // The content's layout changed (a text set, a font polished): where it needs another height, the window around
    // the area follows it; a content laid out again at its height asks nothing more of the window.
    if (event->type() == QEvent::LayoutRequest) {
        const int before = m_needed;
        fitBar();
        if (m_needed != before)
            updateGeometry();
    }
    return KitScrollArea::viewportEvent(event);
}
