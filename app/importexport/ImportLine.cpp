#include "app/importexport/ImportLine.h"

#include "app/importexport/InExportLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int iconSize = 18;
constexpr int cornerRadius = 8;
} // namespace

ImportLine::ImportLine(const QIcon& icon, const QString& line1, const QString& line2, QWidget* parent)
    : QWidget(parent), m_line1(new QLabel(line1, this)), m_line2(new QLabel(line2, this))
{
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(icon.pixmap(iconSize, iconSize));
    iconLabel->setAlignment(Qt::AlignTop);
    m_line2->setFont(InExportLook::calloutFont());
    m_line2->setForegroundRole(QPalette::PlaceholderText);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(m_line1);
    text->addWidget(m_line2);
    text->addSpacing(4);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    row->addLayout(text, 1);
    setAccessibleName(line1);
}

void ImportLine::setHovering(bool hovering)
{
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    const QPalette::ColorRole role = hovering ? QPalette::HighlightedText : QPalette::WindowText;
    m_line1->setForegroundRole(role);
    m_line2->setForegroundRole(hovering ? QPalette::HighlightedText : QPalette::PlaceholderText);
    update();
}

void ImportLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    QColor fill = palette().color(m_hovering ? QPalette::Highlight : QPalette::AlternateBase);
    if (!m_hovering)
        fill.setAlphaF(0.8f);
    painter.fillPath(path, fill);
}
