/*
 * Builds the import/export page as two tabs. Each tab holds a stack. The Import stack keeps the
 * drop area at index 0 and adds a review widget on demand while the model holds rows. The Export
 * stack holds exactly one view, rebuilt whenever ExportGate's answer changes. The constructor
 * creates both controllers from the Parts effects, lets InExportVisit pick the tab and decide
 * whether a waiting review survives, and routes Return and Enter from the shell's key cache.
 * registerImportExportPages fills Parts with closures over the alerts, the sidebar menu, the host
 * and the save folders, and chooses the export login.
 */
#include "app/importexport/InExportPage.h"

#include "app/AppLog.h"
#include "app/importexport/BiometricExportLogin.h"
#include "app/importexport/ExportChoiceView.h"
#include "app/importexport/ExportLogin.h"
#include "app/importexport/ImportDropArea.h"
#include "app/importexport/ImportDropController.h"
#include "app/importexport/ImportDropTarget.h"
#include "app/importexport/ImportReviewView.h"
#include "app/importexport/InExportLook.h"
#include "app/importexport/InExportVisit.h"
#include "app/migration/KeychainMigrator.h"
#include "app/navigation/NavigationHost.h"
#include "app/navigation/PageRegistry.h"
#include "app/navigation/SidebarMenu.h"
#include "app/shell/KeyCache.h"
#include "core/common/Corekin.h"
#include "core/common/NativeAlert.h"
#include "core/storage/TokenUIModel.h"
#include "framework/importexport/ImportExportUIModel.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/FocusChain.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/SaveDialog.h"
#include "framework/ui/ShownPageSize.h"
#include "framework/ui/StandardButton.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/folders/SaveFolders.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The reason handed to the login prompt when export is unlocked.
const QString lockReason = QStringLiteral("export OTP Tokens");

// Without a login check in the page's context the export fails closed: locked while "protectExport" (on by
// default) is set, and no login can open it.
class NoExportLogin : public ExportLogin
{
public:
    // A change of the "protectExport" default is passed on as protectExportChanged, so the gate
    // relocks or unlocks as the preference moves.
    NoExportLogin(UserDefaults* defaults, QObject* parent) : ExportLogin(parent), m_defaults(defaults)
    {
        if (m_defaults) {
            connect(m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
                if (key == protectExportKey)
                    Q_EMIT protectExportChanged(protectExport());
            });
        }
    }
    // Never logged in, so export stays locked whenever protectExport is true.
    bool isLoggedIn() const override { return false; }
    bool protectExport() const override
    {
        const QVariant value = m_defaults ? m_defaults->object(protectExportKey) : QVariant();
        // An unset or missing default counts as protected: no defaults object gives an invalid
        // QVariant and so true.
        return value.isValid() ? value.toBool() : true;
    }
    void authenticate(const QString&) override { qCWarning(lcApp) << "export login: no login check in this build"; }
    void logout() override {}

private:
    static inline const QString protectExportKey = QStringLiteral("protectExport");
    UserDefaults* m_defaults;
};

} // namespace

InExportPage::InExportPage(const PageContext& context, Parts parts, QWidget* parent)
    : QWidget(parent), m_context(context), m_parts(std::move(parts)), m_tabs(new QTabWidget(this)),
      m_importStack(new QStackedWidget(this)), m_exportStack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("inExportPage"));
    ImportExportUIModel& model = *m_parts.model;
    // m_visit is only set further down, so this callback relies on not being called before the
    // constructor has finished.
    m_parts.review.keepReviewWhileAway = [this] { m_visit->keepReviewOnLeave(); };
    // The controllers exist before the views that take references to them: the review in
    // showImportContent, the export choice in updateExport.
    m_reviewController = std::make_unique<ImportReviewController>(model, m_parts.review);
    m_exportController = std::make_unique<ExportChoiceController>(model, *m_context.tokens, m_parts.exporter);

    // Without a clock in the context, the system clock is used; the host is captured by value, so
    // bringing the review forward does not touch the page.
    m_drop = new ImportDropController(
        model, model.readers(), m_context.clock ? *m_context.clock : Clock::system(),
        [host = m_context.host] { ImportDropTarget::bringReviewForward(host); }, this);
    // The drop area must stay at index 0: showImportContent returns to it with setCurrentIndex(0).
    m_importStack->addWidget(new ImportDropArea(m_drop, m_importStack));
    m_tabs->setObjectName(QStringLiteral("inExportTabs"));
    FocusRing::attach(m_tabs->tabBar(), 3);
    m_tabs->addTab(m_importStack, tr("Import"));
    m_tabs->addTab(m_exportStack, tr("Export"));
    // The pages stand on the window colour that their texts and links are made to read on, not on the pane's own
    // shade, which a style lightens or darkens from the button colour.
    for (QWidget* page : {static_cast<QWidget*>(m_importStack), static_cast<QWidget*>(m_exportStack)})
        page->setAutoFillBackground(true);
    // The tab and the view on show alone set the page's least size: the export choice's width, or the drop area's
    // height behind a review, would make the other wider than the window or scroll it in a second place.
    ShownPageSize::follow(*m_tabs);
    ShownPageSize::follow(*m_importStack);
    ShownPageSize::follow(*m_exportStack);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(InExportLook::pageMargins());
    layout->addWidget(m_tabs);

    // Any tab other than 1 maps to Import, so a request for tab 5 shows tab 0.
    m_visit = new InExportVisit(
        m_context.menu, model, [this](int tab) { m_tabs->setCurrentIndex(tab == 1 ? 1 : 0); }, this);
    // Switching to Export clears the import, and the view on the Import tab falls back to the drop
    // area through totalRowsChanged.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, &model](int tab) {
        if (tab != 0)
            model.clearImport(); // leaving the review discards it
        updateExport();
    });
    connect(&model, &ImportExportUIModel::totalRowsChanged, this, &InExportPage::showImportContent);
    connect(m_context.tokens, &TokenUIModel::tokenListIdsChanged, this, &InExportPage::updateExport);
    // The gate learns the starting state before the first updateExport reads viewIsLocked.
    if (m_parts.login) {
        m_gate.shown(m_parts.login->protectExport(), m_parts.login->isLoggedIn());
        connect(m_parts.login, &ExportLogin::loggedInChanged, this, [this](bool loggedIn) {
            m_gate.loginChanged(loggedIn);
            updateExport();
        });
        connect(m_parts.login, &ExportLogin::protectExportChanged, this, [this](bool protect) {
            // When protectChanged returns true, the session is logged out, so the next check of
            // isLoggedIn sees the new rule.
            if (m_gate.protectChanged(protect, m_parts.login->isLoggedIn()))
                m_parts.login->logout();
            updateExport();
        });
    }
    // The shell keeps Return and Enter from the page and records them (a focused button has taken them before): on
    // the review they press its default button, on the locked view they ask for the login.
    if (m_context.keyCache) {
        connect(m_context.keyCache, &KeyCache::keyPressed, this, [this](Keycode key) {
            // Keys for another window, or arriving while this page is hidden, are left alone.
            if ((key != Keycode::returnKey && key != Keycode::enter) || !isVisible() ||
                !m_context.keyCache->isFor(window()))
                return;
            // m_review is held as a plain QWidget, so it is cast before its default button is
            // pressed.
            auto* review = qobject_cast<ImportReviewView*>(m_review);
            if (m_tabs->currentIndex() == 0 && review && review->isVisible())
                review->pressDefault();
            else if (m_tabs->currentIndex() == 1 && m_exportView == ExportGate::View::locked)
                askForLogin();
        });
    }
    // Both tabs get their first content here; later calls come only from the signals above.
    showImportContent();
    updateExport();
}

void InExportPage::askForLogin()
{
    if (m_parts.login)
        m_parts.login->authenticate(lockReason);
}

InExportPage::~InExportPage() = default;

void InExportPage::setCloudEnabled(bool cloudEnabled)
{
    m_parts.cloudEnabled = cloudEnabled;
    // The flag is stored first, so a review created later starts with the current notice.
    if (auto* review = qobject_cast<ImportReviewView*>(m_review))
        review->setCloudEnabled(cloudEnabled);
}

void InExportPage::showImportContent()
{
    ImportExportUIModel& model = *m_parts.model;
    // A review is created once and reused while rows remain; list changes rebuild it from inside,
    // so the page only switches the stack.
    if (model.totalRows() > 0) {
        if (!m_review) {
            m_review = new ImportReviewView(model, *m_reviewController, m_parts.cloudEnabled, m_importStack);
            m_importStack->addWidget(m_review);
        }
        // Focus moves only when the review first comes into view, not on every row change.
        const bool arriving = m_importStack->currentWidget() != m_review;
        m_importStack->setCurrentWidget(m_review);
        // The review is what the user answers next: a sidebar row clicked before it came would take Return and
        // leave it, or open the page again, while "Import tokens" shows as the default. A turn later: a page just
        // built is shown by the router after this, and only a control on screen takes the keyboard.
        if (arriving)
            QMetaObject::invokeMethod(
                this,
                [review = QPointer<QWidget>(m_review)] {
                    // The QPointer turns null if the review was deleted before this queued call
                    // ran; focus already inside the review is left where it is.
                    const QWidget* focus = review ? review->window()->focusWidget() : nullptr;
                    if (review && review->isVisible() && !(focus && review->isAncestorOf(focus)))
                        FocusChain::enter(review);
                },
                Qt::QueuedConnection);
    } else {
        // The drop area returns when no rows remain.
        m_importStack->setCurrentIndex(0);
        if (m_review) {
            // The deletion waits for the event loop, so code still running in the review's own
            // slots finishes first.
            m_review->deleteLater();
            m_review = nullptr;
        }
    }
}

void InExportPage::updateExport()
{
    // The view depends on two inputs only: whether any token exists and whether the gate is
    // locked.
    const ExportGate::View view = ExportGate::view(!m_context.tokens->tokenListIds().isEmpty(), m_gate.viewIsLocked());
    // On the first call the stack is still empty, so the view is built even though m_exportView
    // already equals its initial value, locked.
    if (view == m_exportView && m_exportStack->count() > 0)
        return;
    m_exportView = view;
    // Each widget is removed before its deferred deletion, so the stack count drops at once and
    // the new view becomes the only page.
    while (m_exportStack->count() > 0) {
        QWidget* old = m_exportStack->widget(0);
        m_exportStack->removeWidget(old);
        old->deleteLater();
    }
    switch (view) {
    case ExportGate::View::noTokens:
        m_exportStack->addWidget(buildNoTokensView());
        break;
    case ExportGate::View::locked:
        m_exportStack->addWidget(buildLockedView());
        break;
    case ExportGate::View::choice:
        m_exportStack->addWidget(new ExportChoiceView(*m_exportController, m_exportStack));
        break;
    }
}

QWidget* InExportPage::buildLockedView()
{
    auto* view = new QWidget(m_exportStack);
    view->setObjectName(QStringLiteral("exportLocked"));
    auto* layout = new QVBoxLayout(view);
    auto* title = InExportLook::titleRow(QStringLiteral("lock.fill"), tr("Authorization Required"), 18, view);
    layout->addStretch(1);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(InExportLook::divider(view));
    auto* locked = new QLabel(tr("Token Export is locked by default."), view);
    locked->setFont(InExportLook::introFont());
    locked->setAlignment(Qt::AlignCenter);
    locked->setWordWrap(true);
    auto* change = new QLabel(tr("You can change this in the Preferences"), view);
    change->setAlignment(Qt::AlignCenter);
    change->setWordWrap(true);
    layout->addWidget(locked);
    layout->addWidget(change);
    auto* button = new StandardButton(tr("Authorize Export"), true, view);
    button->setObjectName(QStringLiteral("authorizeExportButton"));
    button->setAccessibleName(button->text());
    // As default and auto-default, the button takes Return when it has focus; the page's key
    // handler covers Return otherwise.
    button->setDefault(true);
    button->setAutoDefault(true);
    connect(button, &QPushButton::clicked, this, &InExportPage::askForLogin);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(button);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(2);
    button->setFocus();
    return view;
}

QWidget* InExportPage::buildNoTokensView()
{
    auto* view = new QWidget(m_exportStack);
    view->setObjectName(QStringLiteral("exportNoTokens"));
    auto* layout = new QVBoxLayout(view);
    layout->addWidget(InExportLook::titleRow(QStringLiteral("shield.slash"), tr("No Tokens found"), 22, view));
    layout->addWidget(InExportLook::divider(view));
    auto* text = new QLabel(tr("We couldn't find any tokens in your account, please add or import tokens."), view);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addSpacing(12);

    auto* box = new QFrame(view);
    box->setAutoFillBackground(true);
    box->setBackgroundRole(QPalette::AlternateBase);
    auto* boxLayout = new QVBoxLayout(box);
    auto* explain = new QLabel(tr("To manually import a few tokens in one go, you could use our JSON format file.\n\n"
                                  "After modifying the file with the data from your Tokens, you can drop it in the "
                                  "Import tab."),
                               box);
    explain->setWordWrap(true);
    explain->setAlignment(Qt::AlignCenter);
    boxLayout->addWidget(explain);
    boxLayout->addWidget(InExportLook::divider(box));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(new QLabel(tr("Download Example:"), box));
    auto* picker = new QComboBox(box);
    picker->setObjectName(QStringLiteral("exampleCountPicker"));
    picker->setAccessibleName(tr("Download Example:"));
    FocusRing::attach(picker, 3);
    // Index 0 is the prompt with data 0; the following entries carry the counts 2 to 5.
    picker->addItem(tr("select amount:"), 0);
    for (int count = 2; count <= 5; ++count)
        picker->addItem(tr("%1 tokens").arg(count), count);
    // A change, not a pick: choosing the entry already shown offers no second save.
    connect(picker, &QComboBox::currentIndexChanged, this,
            [this, picker](int index) { m_exportController->exportExample(picker->itemData(index).toInt()); });
    row->addWidget(picker);
    row->addStretch(1);
    boxLayout->addLayout(row);
    layout->addWidget(box);
    layout->addStretch(1);
    return view;
}

void registerImportExportPages(PageRegistry& registry)
{
    registry.add(sidebarMenuItems::inExport, [](const PageContext& context, QWidget* parent) -> QWidget* {
        // Without a token model or save folders, no page is built and the registry gets null.
        if (!context.tokens || !context.saveFolders)
            return nullptr;
        InExportPage::Parts parts;
        // The context's model wins; the shared model is the fallback.
        parts.model = context.importExport ? context.importExport : &ImportExportUIModel::shared();
        // The biometric login needs both the login service and the preferences; otherwise the page
        // gets the always-locked NoExportLogin.
        if (context.login && context.preferences)
            parts.login = new BiometricExportLogin(*context.login, *context.preferences);
        else
            parts.login = new NoExportLogin(context.defaults, nullptr);
        // The login is created without a parent and parts is moved into the page, so this pointer
        // is kept to hand ownership to the page below.
        ExportLogin* login = parts.login;
        parts.cloudEnabled = Corekin::shared().iCloudEnabled;
        SidebarMenu* menu = context.menu;
        TokenUIModel* tokens = context.tokens;
        NativeAlert* alerts = context.alerts ? context.alerts : &NativeAlert::shared();
        // The migrator is a getter that may be empty or return null; both cases skip the reload.
        parts.review.refreshMover = [migrator = context.migrator] {
            if (migrator)
                if (KeychainMigrator* mover = migrator())
                    mover->reloadKeepingTicks();
        };
        // The first token is selected before navigating, so the tokens page opens with a token
        // already chosen.
        parts.review.showTokens = [menu, tokens] {
            tokens->selectFirstToken();
            if (menu)
                menu->navigate(sidebarMenuItems::tokens);
        };
        // This reopens the Import tab, which is tab 0.
        parts.review.reopenReview = [menu] {
            if (menu)
                menu->navigate(sidebarMenuItems::inExport, 0, true);
        };
        // Only a retry callback adds a "Try Again" button to the alert.
        parts.review.showAlert = [alerts](AppErrors error, std::function<void()> retry) {
            if (retry)
                alerts->show(error, QObject::tr("Try Again"), std::move(retry));
            else
                alerts->show(error);
        };
        parts.review.tell = [alerts](const QString& title, const QString& text, const QString& explain,
                                     std::function<void()> retry) {
            if (retry)
                alerts->showManual(title, text, explain,
                                   NativeAlert::Button::makeDefault(QObject::tr("Try Again"), std::move(retry)));
            else
                alerts->showManual(title, text, explain, std::nullopt);
        };
        NavigationHost* host = context.host;
        // True only when a host exists, the iCloudEnabled preference is on, and the account is not
        // usable.
        parts.review.cloudAccountMissing = [host] {
            return host && host->boolPreference(QStringLiteral("iCloudEnabled")) && !host->isAccountUsable();
        };
        // The local-keychain choice is the default button and runs the import callback; Cancel
        // does nothing further.
        parts.review.askForKeychain = [alerts](std::function<void()> importIntoLocal) {
            alerts->show(
                AppErrors::noiCloudAccount,
                NativeAlert::Button::makeDefault(QObject::tr("Use the Local Keychain"), std::move(importIntoLocal)),
                NativeAlert::Button::makeCancel(QObject::tr("Cancel")));
        };
        parts.review.useLocalKeychain = [host] {
            if (host)
                host->setICloudEnabled(false);
        };
        parts.review.reportClosedKeychain = [tokens] { return tokens->reportClosedKeychain(); };
        SaveFolders* folders = context.saveFolders;
        // The dialog is parented to the page's parent widget, which the closure captures before
        // the page exists.
        parts.exporter.askSavePath = [parent, folders](const SaveDialog::Request& request) {
            return SaveDialog::ask(parent, *folders, request);
        };
        parts.exporter.showFailure = [alerts](const QString& title, const QString& text) {
            alerts->showManual(title, text, QString(), std::nullopt);
        };
        parts.exporter.showAlert = [alerts](AppErrors error) { alerts->show(error); };
        auto* page = new InExportPage(context, std::move(parts), parent);
        // The page now owns the login, so it is destroyed together with the page.
        login->setParent(page); // goes with the page
        // A keychain switch in the preferences reaches the page and, through setCloudEnabled, any
        // review that is showing.
        if (context.preferences)
            QObject::connect(context.preferences, &PreferencesUIModel::iCloudEnabledChanged, page,
                             &InExportPage::setCloudEnabled);
        return page;
    });
}
