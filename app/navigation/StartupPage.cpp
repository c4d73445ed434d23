/*
 * Builds the loading page: a busy logo, a fixed heading and a subtitle naming which keychain is
 * loading. It owns a StartupFlow as a child, built from the page context. The flow starts at the
 * end of the constructor, so without the cloud the window may have moved on before the page is
 * ever shown. The tokens, menu and host of the context must not be null; the clock falls back to
 * the system clock.
 */
#include "app/navigation/StartupPage.h"

#include "app/navigation/LogoBusy.h"
#include "app/navigation/NavigationHost.h"
#include "app/navigation/StartupFlow.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "framework/ui/Fonts.h"
#include "platform/dispatch/Clock.h"

#include <QLabel>
#include <QVBoxLayout>

StartupPage::StartupPage(const PageContext& context, QWidget* parent)
    : QWidget(parent), m_flow(new StartupFlow(*context.tokens, *context.menu, *context.host,
                                              context.clock ? *context.clock : Clock::system(), context.alerts, this))
{
    setObjectName(QStringLiteral("startupPage"));
    // Read once; the subtitle does not follow later changes of the preference.
    const bool iCloud = context.host->boolPreference(QStringLiteral("iCloudEnabled"));
    setAccessibleName(StartupFlow::subtitle(iCloud));
    setWindowTitle(StartupFlow::subtitle(iCloud));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 76, 16, 16);
    layout->setSpacing(12);
    // The logo colour is given as RGB fractions.
    layout->addWidget(new LogoBusy(QColor::fromRgbF(0.192f, 0.537f, 0.878f), this), 0, Qt::AlignHCenter);
    auto* text = new QLabel(tr("Synchronising\nOrvane"), this);
    text->setObjectName(QStringLiteral("startupText"));
    text->setAlignment(Qt::AlignHCenter);
    text->setFont(Fonts::light(22));
    layout->addWidget(text, 0, Qt::AlignHCenter);
    auto* subtitle = new QLabel(StartupFlow::subtitle(iCloud), this);
    subtitle->setObjectName(QStringLiteral("startupSubtitle"));
    subtitle->setAlignment(Qt::AlignHCenter);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(subtitle, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // The same fallback to the shared import model as the sidebar's watch uses.
    ImportExportUIModel* review = context.importExport ? context.importExport : &ImportExportUIModel::shared();
    // The review counts as waiting while it holds any row.
    m_flow->setReviewWaiting([review] { return review->totalRows() > 0; });
    // Started last, after the layout is complete, since finishing may navigate synchronously.
    m_flow->start();
}
