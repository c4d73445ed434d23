/*
 * Lays out a tinted symbol beside two labels in a rounded row. It recolours them between the
 * theme's label colours and the lit colours when hovering changes or the palette changes.
 * paintEvent draws the rounded background itself: the lit fill while hovering, a translucent token
 * background otherwise.
 */
#include "app/importexport/ImportLine.h"

#include "app/importexport/InExportLook.h"
#include "framework/AssignChanged.h"
#include "framework/ui/LitColours.h"
#include "framework/ui/MiniImage.h"
#include "framework/ui/Palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int iconSize = 18;
} // namespace

ImportLine::ImportLine(const QString& symbol, const QString& line1, const QString& line2, QWidget* parent)
    : QWidget(parent), m_icon(new MiniImage(symbol, iconSize, this)), m_line1(new QLabel(line1, this)),
      m_line2(new QLabel(line2, this))
{
    m_line2->setFont(InExportLook::calloutFont());
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(m_line1);
    text->addWidget(m_line2);
    // Leaves extra room below the second line inside the 8-pixel margins.
    text->addSpacing(4);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addLayout(text, 1);
    setAccessibleName(line1);
    updateColours();
}

void ImportLine::setHovering(bool hovering)
{
    // An unchanged value returns early, with no recolouring or repaint.
    if (!assignChanged(m_hovering, hovering))
        return;
    updateColours();
    // Only the background depends on m_hovering in paintEvent, so it needs a repaint as well as
    // the new label colours.
    update();
}

void ImportLine::updateColours()
{
    // White on the accent while lit; the label colours of the theme otherwise.
    LitColours::setLabelColour(m_line1, m_hovering ? LitColours::text() : Palette::color(u"label.primary", this));
    LitColours::setLabelColour(m_line2, m_hovering ? LitColours::text() : Palette::color(u"label.secondary", this));
    m_icon->setTint(m_hovering ? LitColours::text() : QColor());
}

void ImportLine::changeEvent(QEvent* event)
{
    // Theme colours are read from Palette at call time, so a palette change must reread them or
    // the labels keep the old theme.
    if (event->type() == QEvent::PaletteChange)
        updateColours();
    QWidget::changeEvent(event);
}

void ImportLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    QColor fill = Palette::color(u"token.background", this);
    // At 80% opacity, what lies under the row shows faintly through when it is not lit.
    fill.setAlphaF(0.8f);
    painter.fillPath(path, m_hovering ? LitColours::fill(this) : fill);
}
