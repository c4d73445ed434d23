/*
 * Draws one clickable page row of the sidebar and sends the user to its page. A click first gives
 * the sidebar the user's attention through the shared menu, then navigates there. Any change of
 * the menu's selected page or of which pane has attention repaints the row. Painting asks
 * SidebarRowStyle for a text role and a fill role, from whether the row's page is active and which
 * pane has attention. It then fills a rounded background if the fill is not transparent, draws the
 * page's symbol if it has one, and draws the title cut short to fit.
 */
#include "app/navigation/SidebarRow.h"

#include "framework/ui/FocusRing.h"
#include "framework/ui/LitColours.h"
#include "framework/ui/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Used for the focus ring and the filled background alike, so the two outlines match.
constexpr qreal kRadius = 6;

} // namespace

SidebarRow::SidebarRow(sidebarMenuItems page, SidebarMenu& menu, QWidget* parent)
    : QAbstractButton(parent), m_page(page), m_menu(menu)
{
    // Built from the stable raw value, e.g. the tokens row is named "sidebar.2".
    setObjectName(QStringLiteral("sidebar.") + QString::number(SidebarMenuItems::rawValue(page)));
    setText(SidebarMenuItems::title(page));
    setAccessibleName(text());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    FocusRing::attach(this, kRadius);
    connect(this, &QAbstractButton::clicked, this, &SidebarRow::select);
    // Both fill and text colour depend on the selection and on the attention, so each change
    // repaints.
    connect(&menu, &SidebarMenu::selectedMenuChanged, this, qOverload<>(&QWidget::update));
    connect(&menu, &SidebarMenu::currentPageChanged, this, qOverload<>(&QWidget::update));
}

QSize SidebarRow::sizeHint() const
{
    // At least 24 pixels high; a 20-pixel line gives 28.
    return {120, qMax(24, fontMetrics().height() + 8)};
}

void SidebarRow::select()
{
    // Attention goes to the sidebar first, so the row that lights up gets the accent fill rather
    // than the muted one.
    m_menu.setCurrentPage(splitpanePages::navigation);
    m_menu.navigate(m_page);
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = m_menu.isActive(m_page);
    const splitpanePages attention = m_menu.currentPage();

    QColor textColour;
    switch (SidebarRowStyle::text(active, attention)) {
    case RowText::onFill:
        textColour = palette().color(QPalette::HighlightedText);
        break;
    case RowText::primary:
        textColour = palette().color(QPalette::WindowText);
        break;
    case RowText::secondary:
        textColour = palette().color(QPalette::PlaceholderText);
        break;
    }
    QColor fill = Qt::transparent;
    switch (SidebarRowStyle::fill(active, attention)) {
    case RowFill::accent:
        fill = palette().color(QPalette::Highlight);
        break;
    case RowFill::muted:
        fill = palette().color(QPalette::Mid);
        break;
    case RowFill::clear:
        // A clear row gets a fill only while hovered; otherwise the fill stays transparent and no
        // background is drawn.
        if (underMouse())
            fill = palette().color(QPalette::Midlight);
        break;
    }
    if (fill.alpha() > 0) {
        fill = LitColours::fillUnder(fill, textColour);
        QPainterPath path;
        // The half-pixel inset keeps the antialiased edge inside the widget.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
        painter.fillPath(path, fill);
    }

    QRect textRect = rect().adjusted(8, 0, -8, 0);
    if (const QString symbol = SidebarMenuItems::icon(m_page); !symbol.isEmpty()) {
        // The symbol is a square two pixels smaller than the line height, centred vertically: a
        // 16-pixel line in a 24-pixel row gives a 14-pixel square at top 5.
        const int side = fontMetrics().height() - 2;
        const QRect iconRect(textRect.left(), (height() - side) / 2, side, side);
        painter.drawPixmap(iconRect, Symbols::pixmap(symbol, iconRect.size(), textColour, devicePixelRatioF()));
        // right() is left plus width minus one, so six free pixels separate the symbol from the
        // text.
        textRect.setLeft(iconRect.right() + 7);
    }
    painter.setPen(textColour);
    painter.setFont(font());
    // A title wider than what is left ends in an ellipsis.
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}
