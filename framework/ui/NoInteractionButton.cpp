#include "framework/ui/NoInteractionButton.h"

#include "framework/ui/Palette.h"

#include <QPainter>
#include <QVBoxLayout>

NoInteractionButton::NoInteractionButton(QWidget* parent) : KitButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void NoInteractionButton::setContent(QWidget* content)
{
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (!content)
        return;
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout()->addWidget(content);
    updateGeometry();
}

void NoInteractionButton::setFocusMargin(int margin)
{
    m_focusMargin = margin;
    layout()->setContentsMargins(margin, margin, margin, margin);
    updateGeometry();
}

QSize NoInteractionButton::sizeHint() const
{
    const QSize margins(2 * m_focusMargin, 2 * m_focusMargin);
    return m_content ? m_content->sizeHint() + margins : QSize(0, 0);
}

QSize NoInteractionButton::minimumSizeHint() const
{
    const QSize margins(2 * m_focusMargin, 2 * m_focusMargin);
    return m_content ? m_content->minimumSizeHint() + margins : QSize(0, 0);
}

void NoInteractionButton::paintEvent(QPaintEvent*)
{
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Palette::color(u"accent", this), 2));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}
