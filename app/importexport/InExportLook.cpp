#include "app/importexport/InExportLook.h"

#include "framework/ui/EdgeBorder.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/MiniImage.h"

#include <QHBoxLayout>
#include <QLabel>

namespace InExportLook {

QMargins pageMargins()
{
    return {16, 12, 16, 12};
}

QFont headingFont(qreal pointSize)
{
    return Fonts::light(pointSize);
}

QFont sectionFont()
{
    return Fonts::system(QFont().pointSizeF() * 1.25, QFont::DemiBold);
}

QFont introFont()
{
    return Fonts::system(QFont().pointSizeF() * 1.2);
}

QFont calloutFont()
{
    return Fonts::system(QFont().pointSizeF() * 0.92);
}

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    EdgeBorder::attach(line, 1, {Edge::bottom}, QStringLiteral("separator"));
    return line;
}

QWidget* titleRow(const QString& symbol, const QString& text, qreal pointSize, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new MiniImage(symbol, pointSize, row), 0, Qt::AlignBottom);
    auto* label = new QLabel(text, row);
    label->setFont(headingFont(pointSize));
    // Wrapped where the page is narrow, so a large heading never sets the page wider than the window; not aligned,
    // as an aligned label would stop passing its wrapped height on.
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    return row;
}

} // namespace InExportLook
