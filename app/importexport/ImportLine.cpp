#include "app/importexport/ImportLine.h"

#include "app/importexport/InExportLook.h"
#include "framework/AssignChanged.h"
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
    // Inside a button a label would take the button's text colour, which the lit colours below leave alone.
    for (QLabel* line : {m_line1, m_line2})
        line->setForegroundRole(QPalette::WindowText);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(m_line1);
    text->addWidget(m_line2);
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
    if (!assignChanged(m_hovering, hovering))
        return;
    updateColours();
    update();
}

void ImportLine::updateColours()
{
    // White on the accent while lit; the label colours of the theme otherwise.
    const QColor first = m_hovering ? QColor(Qt::white) : Palette::color(u"label.primary", this);
    const QColor second = m_hovering ? QColor(Qt::white) : Palette::color(u"label.secondary", this);
    for (auto [label, colour] : {std::pair{m_line1, first}, std::pair{m_line2, second}}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    m_icon->setTint(m_hovering ? QColor(Qt::white) : QColor());
}

void ImportLine::changeEvent(QEvent* event)
{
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
    QColor fill = Palette::color(m_hovering ? u"accent" : u"token.background", this);
    if (m_hovering)
        fill = Palette::readableFill(fill, Qt::white); // the dark theme's accent is too light for white text
    else
        fill.setAlphaF(0.8f);
    painter.fillPath(path, fill);
}
