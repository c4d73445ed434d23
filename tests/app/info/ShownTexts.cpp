/*
 * Collects the texts a widget tree shows or exposes to assistive tools, and lists the information
 * screens the text checks run over. shownTexts visits the root and every descendant and gathers
 * non-empty window titles, tool tips, accessible names and descriptions, and label, button and
 * line-edit texts. informationScreens returns named factories: every InfoPages entry under the
 * current settings and again under settings with contact details, then the About window and the
 * logo block.
 */
#include "ShownTexts.h"

#include "app/info/AboutWindow.h"
#include "app/info/InfoActions.h"
#include "app/info/InfoPages.h"
#include "app/info/LogoWithVersionView.h"
#include "framework/info/InfoSettings.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocumentFragment>
#include <QWidget>

QStringList shownTexts(const QWidget* root)
{
    QStringList texts;
    // Empty strings are dropped, so a widget without a tool tip or title adds nothing.
    auto add = [&texts](const QString& s) {
        if (!s.isEmpty())
            texts << s;
    };
    // The root goes first because findChildren returns only descendants, never the object itself.
    QList<const QWidget*> widgets{root};
    for (const QWidget* w : root->findChildren<const QWidget*>())
        widgets << w;
    for (const QWidget* w : widgets) {
        add(w->windowTitle());
        add(w->toolTip());
        add(w->accessibleName());
        add(w->accessibleDescription());
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            // A rich-text label shows its markup rendered: what reaches the screen is the plain text.
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            add(rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text());
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            add(button->text());
        if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            add(edit->text());
            add(edit->placeholderText());
        }
    }
    return texts;
}

std::vector<Shown> informationScreens()
{
    std::vector<Shown> all;
    InfoSettings withContact = InfoSettings::current();
    withContact.contactMail = QStringLiteral("feedback@example.org");
    withContact.reviewUrl = QStringLiteral("https://example.org/review");
    // The suffix tells the two passes apart: _plain when contactMail is empty and _contact
    // otherwise, giving names like faq_plain and faq_contact.
    for (const InfoSettings& settings : {InfoSettings::current(), withContact}) {
        const QString suffix = settings.contactMail.isEmpty() ? QStringLiteral("_plain") : QStringLiteral("_contact");
        for (const InfoPages::Entry& page : InfoPages::entries(InfoActions{}, settings))
            all.push_back(
                {page.name + suffix, [build = page.build] { return std::unique_ptr<QWidget>(build(nullptr)); }});
    }
    all.push_back({QStringLiteral("aboutWindow"), [] {
                       AboutWindow::Dependencies deps;
                       deps.deviceName = [] { return QStringLiteral("Linux"); };
                       // A fixed device name and installation id keep the window's texts the same
                       // on every run.
                       deps.installationId = [] { return QStringLiteral("0B5E3C1A-6F0D-4B53-9D7C-2E8A41F0C9D2"); };
                       return std::unique_ptr<QWidget>(AboutWindow::create(std::move(deps)));
                   }});
    all.push_back({QStringLiteral("logoWithVersion"), [] { return std::make_unique<LogoWithVersionView>(); }});
    return all;
}
