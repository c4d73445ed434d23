/*
 * Builds the sidebar column: a header with the product name and two status buttons, the page rows,
 * and a "More ..." group. The status buttons are kept in step with the cloud preference and the
 * network state through refreshHeader. The view also presents the start-up sheets. On the first
 * show decideStartSheet may pick a due sheet, and presentSheet shows it. Each later change of the
 * sheet selector's active sheet runs presentSheet again, after first picking a new due sheet when
 * the selection was cleared. At most one sheet is held in m_sheet at a time. When tokens and a
 * clock are given, it also creates a TokenListWatch with the same menu.
 */
#include "app/navigation/SidebarView.h"

#include "app/navigation/CloudOffAlert.h"
#include "app/navigation/FirstRunSheet.h"
#include "app/navigation/NavigationHost.h"
#include "app/navigation/PressWithin.h"
#include "app/navigation/SidebarMenu.h"
#include "app/navigation/SidebarRow.h"
#include "app/navigation/TokenListWatch.h"
#include "core/cloud/NetworkMonitor.h"
#include "core/common/AppErrors.h"
#include "core/common/NativeAlert.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/Palette.h"
#include "framework/ui/PaletteFollower.h"
#include "framework/ui/Symbols.h"
#include "framework/ui/WindowCentring.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

SidebarView::SidebarView(const PageContext& context, SheetFactory migrationSheet, QWidget* parent)
    : QWidget(parent), m_context(context), m_migrationSheet(std::move(migrationSheet)),
      m_cloudOff(new QToolButton(this)), m_noNetwork(new QToolButton(this))
{
    setObjectName(QStringLiteral("sidebar"));
    setAccessibleName(tr("Sidebar"));
    setFixedWidth(150);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 10, 8, 10);
    column->setSpacing(4);

    // Children without a font of their own take this reduced size; a 13-point font becomes 12.35.
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.95);
    setFont(small);

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    auto* name = new QLabel(QStringLiteral("Orvane"), this);
    name->setObjectName(QStringLiteral("sidebarName"));
    // Taken from the label's inherited, already reduced font, and reused for the "More ..."
    // heading.
    QFont semibold = name->font();
    semibold.setWeight(QFont::DemiBold);
    name->setFont(semibold);
    name->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(name);
    header->addStretch(1);

    m_cloudOff->setObjectName(QStringLiteral("cloudOffSymbol"));
    m_cloudOff->setAccessibleName(tr("Cloud Keychain is off"));
    m_cloudOff->setToolTip(m_cloudOff->accessibleName());
    m_cloudOff->setAutoRaise(true);
    FocusRing::attach(m_cloudOff, 4);
    m_noNetwork->setObjectName(QStringLiteral("noNetworkSymbol"));
    m_noNetwork->setAccessibleName(tr("No network connection"));
    m_noNetwork->setToolTip(m_noNetwork->accessibleName());
    m_noNetwork->setAutoRaise(true);
    FocusRing::attach(m_noNetwork, 4);
    // The tint is read from the palette inside the callback, so each run uses the colour current
    // at that time.
    PaletteFollower::follow(this, [this] {
        const QColor tint = palette().color(QPalette::PlaceholderText);
        m_cloudOff->setIcon(Symbols::icon(u"icloud.slash", tint));
        m_noNetwork->setIcon(Symbols::icon(u"bolt.horizontal.circle", tint));
    });
    header->addWidget(m_cloudOff);
    header->addWidget(m_noNetwork);
    column->addLayout(header);
    column->addSpacing(4);

    // Every row shares the one menu and repaints from the same selection; context.menu must not be
    // null.
    const auto addRow = [&](sidebarMenuItems page) { column->addWidget(new SidebarRow(page, *context.menu, this)); };
    addRow(sidebarMenuItems::tokens);
    addRow(sidebarMenuItems::inExport);
    addRow(sidebarMenuItems::migrator);
    column->addSpacing(12);
    auto* more = new QLabel(tr("More ..."), this);
    more->setObjectName(QStringLiteral("sidebarMore"));
    more->setFont(semibold);
    more->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(more);
    for (sidebarMenuItems page : {sidebarMenuItems::about, sidebarMenuItems::faq, sidebarMenuItems::changelog,
                                  sidebarMenuItems::sendFeedback, sidebarMenuItems::legal})
        addRow(page);
#ifndef NDEBUG
    // Present only in builds without NDEBUG.
    addRow(sidebarMenuItems::test);
#endif
    column->addStretch(1);

    connect(m_cloudOff, &QToolButton::clicked, this, &SidebarView::showCloudOffAlert);
    connect(m_noNetwork, &QToolButton::clicked, this, &SidebarView::showNoNetworkAlert);
    // Network monitor and defaults are optional; without them the header is set here and by
    // explicit refreshHeader calls only.
    if (context.network)
        connect(context.network, &NetworkMonitor::connectionChanged, this, &SidebarView::refreshHeader);
    if (context.defaults) {
        connect(context.defaults, &UserDefaults::changed, this, [this](const QString& key) {
            if (key == QLatin1String("iCloudEnabled"))
                refreshHeader();
        });
    }
    // Sets the symbols once before any signal has arrived.
    refreshHeader();

    // The watch needs both tokens and a clock; its review falls back to the shared import model.
    if (context.tokens && context.clock) {
        m_listWatch = new TokenListWatch(
            *context.tokens, *context.menu, [host = context.host] { return host && host->isFirstRun(); },
            *context.clock, this);
        m_listWatch->setReview(context.importExport ? context.importExport : &ImportExportUIModel::shared());
    }
    // When the active sheet is cleared, the next due sheet may be chosen at once, e.g. the
    // conversion after the first-run choice. presentSheet then shows it, or dismisses the old
    // dialog when nothing is chosen.
    connect(context.sheets, &SheetSelector::activeSheetChanged, this, [this] {
        if (!m_context.sheets->activeSheet())
            decideStartSheet();
        presentSheet();
    });

    // A click anywhere in the column gives the sidebar the user's attention.
    PressWithin::watch(this, [menu = context.menu] { menu->setCurrentPage(splitpanePages::navigation); });
}

SidebarView::~SidebarView() = default;

void SidebarView::refreshHeader()
{
    // Shown only when a host exists and its iCloudEnabled preference is false.
    const bool cloudOff = m_context.host && !m_context.host->boolPreference(QStringLiteral("iCloudEnabled"));
    m_cloudOff->setVisible(cloudOff);
    // Only once the system has reported: the first frame comes before the network watch starts.
    const NetworkMonitor* network = m_context.network;
    m_noNetwork->setVisible(network && !network->isInit && !network->connection);
}

void SidebarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The start sheet is chosen on the first show only; later shows just present what is selected.
    if (!m_appeared) {
        m_appeared = true;
        decideStartSheet();
    }
    presentSheet();
}

void SidebarView::decideStartSheet()
{
    // Without a host no sheet is ever due.
    if (!m_context.host)
        return;
    // Conversion counts as due only when a sheet factory was given and the host reports a
    // migration need.
    const bool canConvert = static_cast<bool>(m_migrationSheet);
    if (auto due =
            SheetSelector::dueSheet(m_context.host->isFirstRun(), canConvert && m_context.host->needsMigration()))
        m_context.sheets->setActiveSheet(due);
}

void SidebarView::presentSheet()
{
    const std::optional<sheetSelection> active = m_context.sheets->activeSheet();
    if (!active) {
        if (m_sheet) {
            // The member is cleared before the dialog goes, so m_sheet never names a dialog queued
            // for deletion.
            QDialog* sheet = m_sheet;
            m_sheet = nullptr;
            // Hidden, not closed: the first-run sheet refuses to close, and left up until its deletion it would
            // keep blocking the window under whatever sheet comes next.
            sheet->hide();
            sheet->deleteLater();
        }
        return;
    }
    // A sheet belongs on a visible window; it comes up when the sidebar does, once the window is in place.
    if (m_sheet || !isVisible() || m_waitingForWindow)
        return;
    // The wait starts only when the window has a native handle that is not yet exposed.
    // m_waitingForWindow keeps repeated calls from registering more than one callback. The
    // callback reruns presentSheet, which checks the selection again.
    if (window()->windowHandle() && !window()->windowHandle()->isExposed()) {
        m_waitingForWindow = true;
        WindowCentring::whenOnScreen(*window(), this, [this] {
            m_waitingForWindow = false;
            presentSheet();
        });
        return;
    }
    // First run builds its own sheet; any other selection needs the factory, and a missing factory
    // or a null result presents nothing and leaves m_sheet empty.
    QDialog* sheet = nullptr;
    if (*active == sheetSelection::firstrun)
        sheet = new FirstRunSheet(m_context, window());
    else if (m_migrationSheet)
        sheet = m_migrationSheet(m_context, window());
    if (!sheet)
        return;
    m_sheet = sheet;
    // The platform's own dismissal clears the choice too.
    connect(sheet, &QDialog::rejected, this, [this, sheet] {
        // A later sheet may already have replaced this one, so only a matching pointer is cleared.
        if (m_sheet == sheet)
            m_sheet = nullptr;
        sheet->deleteLater();
        m_context.sheets->setShown(false);
    });
    // Window-modal: only the main window is blocked, and open() returns at once.
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

void SidebarView::showCloudOffAlert()
{
    // Needs a host; the menu is passed on as well.
    if (m_context.host)
        CloudOffAlert::show(*m_context.host, *m_context.menu);
}

void SidebarView::showNoNetworkAlert()
{
    // Alerts are optional; without them the button does nothing.
    if (m_context.alerts)
        m_context.alerts->show(AppErrors::noNetworkConnection);
}
