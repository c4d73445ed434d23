#include "framework/ui/FittingScrollArea.h"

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
