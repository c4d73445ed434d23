/*
 * Builds the Import tab's drop page: a heading, a divider, an intro and three ImportLine rows
 * naming the accepted file kinds. It installs a drop target that feeds the controller. The
 * controller's hovering and drop-state signals light the rows and repaint the rounded background.
 */
#include "app/importexport/ImportDropArea.h"

#include "app/importexport/DropAreaStyle.h"
#include "app/importexport/ImportDropController.h"
#include "app/importexport/ImportDropTarget.h"
#include "app/importexport/ImportLine.h"
#include "app/importexport/InExportLook.h"
#include "framework/ui/Palette.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>

// The controller pointer is kept for painting, so the controller must outlive this widget.
ImportDropArea::ImportDropArea(ImportDropController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("importDropArea"));
    setAccessibleName(tr("Drop Files to Import"));

    auto* intro = new QLabel(tr("You can drop the following files here to import tokens:\n"), this);
    intro->setFont(InExportLook::introFont());
    intro->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(InExportLook::pageMargins());
    layout->setSpacing(0);
    layout->addWidget(
        InExportLook::titleRow(QStringLiteral("square.and.arrow.down"), tr("Drop Files to Import"), 22, this));
    layout->addSpacing(8);
    layout->addWidget(InExportLook::divider(this));
    layout->addSpacing(12);
    layout->addWidget(intro);

    // Each row is a symbol and two lines of text, shown in this order.
    const struct
    {
        QString symbol;
        QString line1;
        QString line2;
    } rows[] = {
        {QStringLiteral("doc"), tr("Orvane's JSON format file"), tr("see the export tab for an example")},
        {QStringLiteral("qrcode"), tr("Any valid otpauth QR Code image"), tr("not a zip-file containing QR Codes")},
        {QStringLiteral("qrcode.viewfinder"), tr("Google Authenticator Export QR"),
         tr("Google's multi-account QR format")},
    };
    for (const auto& row : rows) {
        auto* line = new ImportLine(row.symbol, row.line1, row.line2, this);
        // The lines are kept so a hovering drag can light all of them at once.
        m_lines.append(line);
        layout->addWidget(line);
        layout->addSpacing(8);
    }
    layout->addStretch(1);

    ImportDropTarget::install(this, controller);
    // A drag over the area lights every row and repaints the background.
    connect(controller, &ImportDropController::hoveringChanged, this, [this](bool hovering) {
        for (ImportLine* line : std::as_const(m_lines))
            line->setHovering(hovering);
        update();
    });
    // A change of drop state only repaints; qOverload picks the update overload that takes no
    // arguments.
    connect(controller, &ImportDropController::dropStateChanged, this, qOverload<>(&QWidget::update));
}

void ImportDropArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A rounded rectangle with a radius of 6, filled with the colour DropAreaStyle picks for the
    // current hover and drop state.
    path.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(
        path, DropAreaStyle::background(m_controller->hovering(), m_controller->dropState(), Palette::themeOf(this)));
}
