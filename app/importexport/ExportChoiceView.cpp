/*
 * Builds the Export tab's choice page top to bottom in one vertical layout: a heading, a warning
 * row with an icon, text and a how-to link, a divider, an intro, and two export buttons. Clicking
 * either calls the controller, which the lambdas capture by reference, so the controller must
 * outlive this view. ExportButton paints nothing itself: its ImportLine child fills the button and
 * shows the hover state.
 */
#include "app/importexport/ExportChoiceView.h"

#include "app/importexport/ExportChoiceController.h"
#include "app/importexport/ImportLine.h"
#include "app/importexport/InExportLook.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/LinkButton.h"
#include "framework/ui/MiniImage.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A flat button whose face is an ImportLine, lit while the pointer is on it; keyboard focus shows as the kit's ring.
class ExportButton : public QPushButton
{
public:
    // The accessible name is the first line, the same words a sighted user reads.
    ExportButton(const QString& symbol, const QString& line1, const QString& line2, QWidget* parent)
        : QPushButton(parent), m_line(new ImportLine(symbol, line1, line2, this))
    {
        setFlat(true);
        setAccessibleName(line1);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_line);
        // The line ignores the mouse, so clicks and enter or leave events go to the button.
        m_line->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The height comes from the line's hint, and the Fixed vertical policy keeps the button at
        // that height.
        setMinimumHeight(m_line->sizeHint().height());
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The focus ring uses the line's corner radius so it matches the shape the user sees.
        FocusRing::attach(this, ImportLine::cornerRadius);
    }

    QSize sizeHint() const override { return m_line->sizeHint(); }

protected:
    // Enter and leave switch the line's hover state; every event still goes on to QPushButton so
    // clicking and focus work as usual.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Enter)
            m_line->setHovering(true);
        else if (event->type() == QEvent::Leave)
            m_line->setHovering(false);
        return QPushButton::event(event);
    }
    // Empty, so the flat button draws no face of its own over the line.
    void paintEvent(QPaintEvent*) override {}

private:
    ImportLine* m_line;
};

} // namespace

ExportChoiceView::ExportChoiceView(ExportChoiceController& controller, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("exportChoice"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(InExportLook::pageMargins());
    layout->setSpacing(0);

    auto* title = new QLabel(tr("Before exporting your tokens:"), this);
    title->setFont(InExportLook::headingFont(20));
    // Wrapped where the window is narrow: on one line the heading would set the tab wider than the window.
    title->setWordWrap(true);
    layout->addWidget(title);
    layout->addSpacing(8);

    auto* warning = new QHBoxLayout;
    warning->setSpacing(8);
    // Aligned to the top so the icon stays beside the first line when the text wraps.
    warning->addWidget(new MiniImage(QStringLiteral("exclamationmark.triangle"), 18, this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* privateText = new QLabel(tr("A Token contains a Secret and, like a password, is important to keep private. "
                                      "We recommend storing the export file(s) in an encrypted folder or disk."),
                                   this);
    privateText->setWordWrap(true);
    auto* howTo = LinkButton::openingUrl(tr("How-To:"), tr("gocryptfs: an encrypted folder"),
                                         QStringLiteral("https://nuetzlich.net/gocryptfs/quickstart/"), this);
    howTo->title()->setObjectName(QStringLiteral("exportHowToLink"));
    texts->addWidget(privateText);
    texts->addSpacing(1);
    texts->addWidget(howTo);
    // The stretch factor of 1 gives the texts the row's remaining width.
    warning->addLayout(texts, 1);
    layout->addLayout(warning);

    layout->addSpacing(8);
    layout->addWidget(InExportLook::divider(this));
    layout->addSpacing(8);
    // The trailing newline leaves a blank line under the intro.
    auto* formats = new QLabel(tr("Export your tokens in the following formats:\n"), this);
    formats->setFont(InExportLook::introFont());
    formats->setWordWrap(true);
    layout->addWidget(formats);

    auto* json = new ExportButton(QStringLiteral("doc"), tr("Orvane's JSON format file"),
                                  tr("a simple JSON format for Tokens"), this);
    json->setObjectName(QStringLiteral("exportJsonButton"));
    // The Outcome is dropped here; the controller reports failures through its own effects.
    connect(json, &QPushButton::clicked, this, [&controller] { controller.exportJSON(); });
    auto* zip = new ExportButton(QStringLiteral("doc.zipper"), tr("Zipfile containing QR Images "),
                                 tr("one QRCode Image per Token"), this);
    zip->setObjectName(QStringLiteral("exportZipButton"));
    connect(zip, &QPushButton::clicked, this, [&controller] { controller.exportZip(); });
    layout->addWidget(json);
    layout->addSpacing(8);
    layout->addWidget(zip);
    // The stretch keeps the buttons at the top when the tab is taller than its content.
    layout->addStretch(1);
}
