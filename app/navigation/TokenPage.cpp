/*
 * Shows the tokens page. Its content is the welcome page for an empty list, or else an optional
 * countdown bar above the token list built from the registry. m_hadTokens records whether the list
 * was empty at the last build. listChanged rebuilds only when that changes, and a change of the
 * progress-bar preference always rebuilds. Show, hide and list changes are passed on to
 * m_progress, which is built from the host.
 */
#include "app/navigation/TokenPage.h"

#include "app/navigation/EmptyPage.h"
#include "app/navigation/NavigationHost.h"
#include "app/navigation/PageRegistry.h"
#include "app/navigation/WelcomePage.h"
#include "core/storage/TokenUIModel.h"
#include "platform/defaults/UserDefaults.h"

#include <QVBoxLayout>

TokenPage::TokenPage(const PageContext& context, const PageRegistry& registry, QWidget* parent)
    : QWidget(parent), m_context(context), m_registry(registry), m_progress(*context.host),
      m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("tokenPage"));
    setAccessibleName(SidebarMenuItems::heading(sidebarMenuItems::tokens));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Recorded before the first build, so the first list change compares against it.
    m_hadTokens = hasTokens();
    rebuild();

    connect(context.tokens, &TokenUIModel::tokenListIdsChanged, this, &TokenPage::listChanged);
    if (context.defaults) {
        connect(context.defaults, &UserDefaults::changed, this, [this](const QString& key) {
            if (key == QLatin1String("enableProgressbar")) {
                // Rebuilt whatever the list holds, so the bar is added or removed.
                m_progress.preferenceChanged(m_context.host->boolPreference(key));
                rebuild();
            }
        });
    }
}

TokenPage::~TokenPage() = default;

bool TokenPage::hasTokens() const
{
    return !m_context.tokens->tokenListIds().isEmpty();
}

void TokenPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_progress.shown(hasTokens());
}

void TokenPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_progress.hidden();
}

void TokenPage::listChanged()
{
    const bool now = hasTokens();
    // Progress hears of list changes only while the page is visible.
    if (isVisible())
        m_progress.listChanged(m_hadTokens, now);
    // Only a change between empty and non-empty rebuilds: going from 3 tokens to 2 keeps the
    // content.
    if (now != m_hadTokens) {
        m_hadTokens = now;
        rebuild();
    }
}

void TokenPage::rebuild()
{
    if (m_content) {
        // The focus proxy is cleared before the old content goes, so it never points at a widget
        // queued for deletion.
        setFocusProxy(nullptr);
        m_layout->removeWidget(m_content);
        // Hidden at once, since deleteLater removes it only later.
        m_content->hide();
        m_content->deleteLater();
    }
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_showsWelcome = !hasTokens();
    if (m_showsWelcome) {
        layout->addWidget(new WelcomePage(m_context, content));
    } else {
        if (m_context.host->boolPreference(QStringLiteral("enableProgressbar"))) {
            // The bar is added only when the preference is on and the registry returns a part.
            if (QWidget* bar = m_registry.buildPart(QStringLiteral("countdownBar"), m_context, content))
                layout->addWidget(bar);
        }
        QWidget* list = m_registry.buildPart(QStringLiteral("tokenList"), m_context, content);
        // The list is what a user coming back from a form works in.
        setFocusProxy(list);
        // With no list part, an EmptyPage for the tokens page fills the slot.
        if (!list)
            list = new EmptyPage(sidebarMenuItems::tokens, content);
        layout->addSpacing(6);
        auto* inset = new QHBoxLayout;
        // Room below as beside it for the list's focus ring, which the window's edge would cut off.
        inset->setContentsMargins(8, 0, 8, 8);
        inset->addWidget(list);
        // The list's row takes all the height the bar and spacing leave.
        layout->addLayout(inset, 1);
    }
    m_content = content;
    // Stretch 1 lets the new content fill the page.
    m_layout->addWidget(content, 1);
}
