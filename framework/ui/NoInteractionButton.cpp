/*
 * Holds one content widget in a zero-margin vertical layout, so the button is its content plus an
 * optional focus margin. setContent swaps the content, and setFocusMargin chooses whether the
 * attached focus ring or paintEvent draws the ring. Both size hints follow the content.
 */
#include "framework/ui/NoInteractionButton.h"

#include "framework/ui/FocusRing.h"
#include "framework/ui/FocusVisibilityWatch.h"

#include <QPainter>
#include <QVBoxLayout>

NoInteractionButton::NoInteractionButton(QWidget* parent) : KitButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only a focused button shows a ring, so only then does a change in focus visibility need a
    // repaint.
    connect(&FocusVisibilityWatch::shared(), &FocusVisibilityWatch::shownChanged, this, [this] {
        if (hasFocus())
            update();
    });
}

void NoInteractionButton::setContent(QWidget* content)
{
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (!content)
        return;
    // The content ignores the mouse, so clicks land on the button.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout()->addWidget(content);
    updateGeometry();
}

void NoInteractionButton::setFocusMargin(int margin)
{
    m_focusMargin = margin;
    // With room for the ring the button draws it itself, inside the rect it owns.
    if (margin >= FocusRing::kMargin)
        FocusRing::detach(this);
    else
        FocusRing::attach(this, 4);
    layout()->setContentsMargins(margin, margin, margin, margin);
    updateGeometry();
}

QSize NoInteractionButton::sizeHint() const
{
    const QSize margins(2 * m_focusMargin, 2 * m_focusMargin);
    // Example: a 100 x 40 content with margin 6 gives 112 x 52; no content gives 0 x 0.
    return m_content ? m_content->sizeHint() + margins : QSize(0, 0);
}

QSize NoInteractionButton::minimumSizeHint() const
{
    const QSize margins(2 * m_focusMargin, 2 * m_focusMargin);
    return m_content ? m_content->minimumSizeHint() + margins : QSize(0, 0);
}

void NoInteractionButton::paintEvent(QPaintEvent*)
{
    if (!FocusRing::shows(this) || m_focusMargin < FocusRing::kMargin)
        return;
    QPainter p(this);
    const int m = FocusRing::kMargin;
    // The margins are the button's own, so nothing of a neighbour needs covering.
    FocusRing::paint(p, QRectF(rect()).adjusted(m, m, -m, -m), 4, FocusRing::color(this), Qt::transparent);
}
