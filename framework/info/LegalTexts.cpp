// The legal overview, the privacy policy and the terms of use.
#include "framework/info/InfoTextParts.h"
#include "framework/info/InfoTextsInternal.h"

using namespace InfoTextParts;

namespace {

// One stamp shared by the privacy policy and the terms of use, passed as the subtitle of both
// pages, so changing it here changes both.
QString updated()
{
    return tr("Updated on December 14th 2026");
}

// The index of the legal section: each topic's last argument is the id of a page built below, so
// "privacypolicy" and "termsofuse" must stay equal to the ids given to page() in privacyPolicy()
// and termsOfUse().
InfoPage legal()
{
    InfoPage p = page(QStringLiteral("legal"), QStringLiteral("bookmark"), tr("Required legal documents"));
    // Of the three pages, only this one turns body scrolling off; the other two keep whatever
    // page() sets.
    p.bodyScrolls = false;
    p.body = {
        topic(QStringLiteral("lock.shield"), tr("Privacy Policy"), tr("Learn more what we do with user data"),
              QStringLiteral("privacypolicy")),
        topic(QStringLiteral("person"), tr("Terms of Use"), tr("The GNU General Public License, version 3 or later"),
              QStringLiteral("termsofuse")),
    };
    return p;
}

InfoPage privacyPolicy()
{
    InfoPage p = page(QStringLiteral("privacypolicy"), QStringLiteral("lock.shield"), tr("Privacy Policy"), updated());
    // The body reads from top to bottom: a plain statement, its bold restatement, a divider, the
    // explanation, then the two exceptions as icon lines. The second exception ends in a link
    // whose target is named only by page id, through InfoTarget::page, and that id is none of the
    // three pages built in this file.
    p.body = {
        text(tr("The Orvane software does not collect or store any user data.")),
        strong(tr("We don't track you, we don't profile you, period.")),
        divider(),
        text(tr("Orvane is a security utility without any infrastructure to collect or store information about you. "
                "It sends no telemetry and no usage data, never contacts its makers or any third party, and keeps "
                "your tokens and settings on your own computer. Doing otherwise would go against its purpose.")),
        text(tr("However, there are two exceptions:")),
        line(QStringLiteral("envelope"),
             tr("If you write to the project by e-mail, you disclose your e-mail address. It is used only to answer "
                "you, one to one, and is never shared, disclosed or sold.")),
        lineWithLink(QStringLiteral("cloud"),
                     tr("While the Cloud Keychain is on, Orvane writes your sealed tokens and short change "
                        "notifications for your other devices (what changed, and this device's name) into the cloud "
                        "account folder you chose. Nothing leaves your computer unless you place that folder "
                        "elsewhere yourself."),
                     tr("Link to: "), tr("FAQ: Device Cloud Configuration"),
                     InfoTarget::page(QStringLiteral("faqConfigiCloud"))),
    };
    return p;
}

// Builds one bulleted clause with the "minus" icon. With an empty heading the text stands alone;
// otherwise the heading and the text are joined by one space. For example, clause("No warranty:",
// "As is.") gives "No warranty: As is.", while clause({}, "As is.") gives "As is.". The meaning of
// the last argument, 8, is not shown here.
InfoBlock clause(const QString& heading, const QString& s)
{
    return line(QStringLiteral("minus"), heading.isEmpty() ? s : heading + u' ' + s, 8);
}

InfoPage termsOfUse()
{
    InfoPage p = page(QStringLiteral("termsofuse"), QStringLiteral("person"), tr("Terms of Use"), updated());
    // The order carries meaning: the opening paragraph says the full licence text follows these
    // notes, so the licence block must stay last in the list. The dividers split the clauses into
    // the rights group, the liability and rights group, and the licence itself.
    p.body = {
        text(tr("Orvane is free software: you may run, study, share and change it under the GNU General Public "
                "License, version 3 or later, whose full text follows these notes. Running Orvane needs no further "
                "agreement; the notes say what the licence means for you.")),
        clause(tr("Acknowledgement:"), tr("These terms are between you and the people who made Orvane. The licence "
                                          "text below is what binds both sides; these notes only summarise it.")),
        clause(tr("Scope of License:"),
               tr("Orvane is licensed, not sold. You may run it on any computer for any purpose, and copy, change and "
                  "pass it on, as long as those you give it to receive its source and the same rights.")),
        clause(tr("Maintenance and Support:"),
               tr("Orvane comes without any promise of maintenance or support; its makers help when they can.")),
        clause(tr("Termination."), tr("Your rights under the licence end when you break its terms, and come back as "
                                      "its section 8 describes.")),
        clause(tr("No warranty:"),
               tr("Orvane is provided \"as is\", with all faults and without warranty of any kind, to the extent the "
                  "law permits (sections 15 and 17). You use it at your own risk; no advice given creates a "
                  "warranty.")),
        divider(),
        clause(tr("Limitation of Liability:"),
               tr("Unless the law requires it, nobody who wrote or passed on Orvane is liable for damages of any kind "
                  "arising from its use, lost data and lost profits included, even when told of the possibility "
                  "(section 16).")),
        clause(tr("Product Claims:"), tr("Whoever offers you a warranty or support for Orvane does so alone and "
                                         "answers for it alone.")),
        clause(tr("Intellectual Property Rights:"),
               tr("Orvane's authors keep their copyright; the licence grants your rights. Its patent terms (section "
                  "11) keep contributors from suing you over patents on their contributions.")),
        clause({}, tr("Nobody may add terms to the licence or restrict what it allows you (section 10).")),
        clause({}, tr("The licence does not lift the laws of the place where you live; where the law limits the "
                      "export or use of encryption software, that law applies to you.")),
        clause({}, tr("Everyone, governments included, receives Orvane under the same licence with the same rights.")),
        clause({}, tr("Orvane is built on libraries of other parties under their own licences, credited in the About "
                      "window; none of them asks you for an agreement.")),
        clause(tr("Third Party Beneficiary:"),
               tr("Every later recipient of Orvane receives the licence from its original authors automatically.")),
        divider(),
        block(InfoBlock::Kind::licence, {}, {}),
    };
    return p;
}

} // namespace

namespace InfoTexts {

// The pages come back in a fixed order: index, policy, then terms. Each call builds them anew, so
// every translated string is looked up at the moment of the call.
std::vector<InfoPage> legalPages()
{
    return {legal(), privacyPolicy(), termsOfUse()};
}

} // namespace InfoTexts
