#include "app/importexport/InExportLook.h"

#include "framework/ui/Fonts.h"

#include <QFrame>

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
    return Fonts::system(QFont().pointSizeF() * 1.4, QFont::DemiBold);
}

QFont introFont()
{
    return Fonts::system(QFont().pointSizeF() * 1.2);
}

QFont calloutFont()
{
    return Fonts::system(QFont().pointSizeF() * 0.92);
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace InExportLook
