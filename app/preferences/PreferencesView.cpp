/*
 * The view stacks two widgets: the content column (the bar over the page area) and a lock screen
 * built on demand. refresh is the one place that picks between them and builds the selected page;
 * it runs on show, on a page change, on a change of the app lock and on a login change. dropPage
 * takes the page away on a page change, on locking and when the window is hidden but not
 * minimised, after which the preferences are saved. Escape arrives through the key cache, not
 * through widget key events.
 */
#include "app/preferences/PreferencesView.h"

#include "app/info/LogoWithVersionView.h"
#include "app/preferences/PreferencesKeys.h"
#include "app/preferences/PrefsCloudView.h"
#include "app/preferences/PrefsContent.h"
#include "app/preferences/PrefsEnergyView.h"
#include "app/preferences/PrefsGeneralView.h"
#include "app/preferences/PrefsMenuButton.h"
#include "app/preferences/PrefsMessagesView.h"
#include "app/preferences/PrefsPages.h"
#include "app/preferences/PrefsSecurityView.h"
#include "app/preferences/PrefsTokenView.h"
#include "app/shell/KeyCache.h"
#include "framework/preferences/BiometricLogin.h"
#include "framework/preferences/LockScreen.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/EdgeBorder.h"
#include "framework/ui/Palette.h"
#include "framework/ui/PaletteFollower.h"
#include "framework/ui/ScrollingPane.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The bar's own background, drawn so it follows the theme.
class PrefsBar : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The named colour is looked up on each paint, so a theme change shows at the next
        // repaint.
        QPainter(this).fillRect(rect(), Palette::color(u"preferences.bar", this));
    }
};

} // namespace

// The initialisers run in declaration order, which puts m_content before m_title, the label it
// parents; m_pageArea gets its parent only when the column adds it.
PreferencesView::PreferencesView(PreferencesEnvironment env, QWidget* parent)
    : QWidget(parent), m_env(std::move(env)), m_stack(new QStackedLayout(this)), m_content(new QWidget(this)),
      m_title(new QLabel(m_content)), m_pageArea(new QVBoxLayout)
{
    setObjectName(QStringLiteral("preferencesView"));
    setFixedWidth(fixedWidth);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBar());
    // The page is at most 550 wide: the side margins centre it, where an alignment would cut its wrapped texts.
    const int side = (fixedWidth - pageWidth) / 2;
    // With 690 and 550 each side margin is (690 - 550) / 2 = 70, above a 20-pixel top gap.
    m_pageArea->setContentsMargins(side, 20, side, 0);
    m_pageArea->setSpacing(0);
    column->addLayout(m_pageArea, 1);
    // The content column is the stack's first widget, so it shows until refresh picks otherwise.
    m_stack->addWidget(m_content);

    PreferencesUIModel& prefs = m_env.prefs;
    connect(&prefs, &PreferencesUIModel::selectedMenuChanged, this, [this] {
        // The old page must go first: refresh only builds a page while none exists.
        dropPage();
        refresh();
        // The window's pane scrolls every page, the bar with it.
        if (ScrollingPane* pane = ScrollingPane::around(*this))
            pane->toTop();
    });
    // Either change may lock or unlock the window.
    connect(&prefs, &PreferencesUIModel::protectAppChanged, this, &PreferencesView::refresh);
    connect(&m_env.login, &BiometricLogin::isLoggedInChanged, this, &PreferencesView::refresh);
    // Without a key cache Escape never closes the window.
    if (m_env.keyCache)
        connect(m_env.keyCache, &KeyCache::keyPressed, this, &PreferencesView::keyPressed);
}

QWidget* PreferencesView::buildBar()
{
    auto* bar = new PrefsBar(m_content);
    bar->setObjectName(QStringLiteral("prefsBar"));
    bar->setFixedHeight(barHeight);
    EdgeBorder::attach(bar, 1, {Edge::bottom}, QStringLiteral("preferences.bar.line"));
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(12, 6, 12, 8);
    layout->setSpacing(0);
    m_title->setObjectName(QStringLiteral("prefsTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setAlignment(Qt::AlignHCenter);
    PaletteFollower::textColour(m_title, QStringLiteral("label.secondary"));
    layout->addWidget(m_title);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    // One button per page in the bar's order; all of them share the blocker.
    for (prefsSwitcher page : PrefsPages::barOrder()) {
        m_buttons.append(new PrefsMenuButton(m_env.prefs, page, m_env.blocker, bar));
        buttons->addWidget(m_buttons.last(), 0, Qt::AlignBottom);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return bar;
}

// Returns null for a value outside the enum; the security page hears of a refused keyring only
// when the callback exists.
QWidget* PreferencesView::makePage(prefsSwitcher page, PreferencesEnvironment& env, QWidget* parent)
{
    switch (page) {
    case prefsSwitcher::general:
        return new PrefsGeneralView(env, parent);
    case prefsSwitcher::energy:
        return new PrefsEnergyView(env.prefs, parent);
    case prefsSwitcher::token:
        return new PrefsTokenView(env.prefs, parent);
    case prefsSwitcher::messages:
        return new PrefsMessagesView(env, parent);
    case prefsSwitcher::security:
        return new PrefsSecurityView(env.prefs, env.login, env.keyringRefused && env.keyringRefused(), parent);
    case prefsSwitcher::icloud:
        return new PrefsCloudView(env, parent);
    }
    return nullptr;
}

bool PreferencesView::isLocked() const
{
    return isLocked(m_env.prefs.protectApp(), m_env.login.isLoggedIn());
}

void PreferencesView::refresh()
{
    if (isLocked()) {
        // Locking drops the page, so nothing is built behind the lock screen, which is made once
        // and reused while it exists.
        dropPage();
        if (!m_lockScreen) {
            m_lockScreen = new LockScreen(m_env.login, new LogoWithVersionView(), this);
            m_stack->addWidget(m_lockScreen);
        }
        m_stack->setCurrentWidget(m_lockScreen);
        return;
    }
    if (m_lockScreen) {
        // On unlocking the lock screen leaves the stack and is deleted later; a later lock then
        // builds a fresh one.
        m_stack->removeWidget(m_lockScreen);
        m_lockScreen->deleteLater();
    }
    m_stack->setCurrentWidget(m_content);
    const prefsSwitcher selected = m_env.prefs.selectedMenu();
    m_title->setText(PrefsPages::title(selected));
    // A page is built only while the view is visible, so a hidden window holds none and showEvent
    // builds it; updateGeometry lets the window take the new page's height.
    if (!m_page && isVisible()) {
        m_page = makePage(selected, m_env, m_content);
        m_pageArea->addWidget(m_page, 1);
        m_page->show();
        updateGeometry();
    }
    focusChosenButton();
}

void PreferencesView::focusChosenButton()
{
    // The focus ring reads as a choice too: while the keyboard is on the bar, or on nothing (the page that had it went
    // away), it sits on the chosen page's button, never on one left behind by a click.
    PrefsMenuButton* chosen = nullptr;
    for (PrefsMenuButton* button : std::as_const(m_buttons))
        if (button->isSelected())
            chosen = button;
    // May be null when nothing in the window has the focus.
    QWidget* focus = window()->focusWidget();
    const bool onBar = std::any_of(m_buttons.cbegin(), m_buttons.cend(), [focus](auto* b) { return b == focus; });
    // Moves the focus only when it is on nothing, on a hidden widget or on another bar button,
    // never away from a control on the page.
    if (chosen && focus != chosen && (!focus || !focus->isVisible() || onBar))
        chosen->setFocus(Qt::OtherFocusReason);
}

QSize PreferencesView::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // Only a page on show counts; for the lock screen the plain hint stands.
    if (m_page && m_page->layout() && m_stack->currentWidget() == m_content) {
        const QMargins margins = m_pageArea->contentsMargins();
        // Wrapped labels need the height at the page's width; -1 means the layout has no such
        // height, so the page's own hint is used. Example: bar 80 + top 20 + page 400 + bottom 0
        // gives 500.
        int pageHeight = m_page->layout()->totalHeightForWidth(pageWidth);
        if (pageHeight < 0)
            pageHeight = m_page->sizeHint().height();
        hint.setHeight(qMax(hint.height(), barHeight + margins.top() + pageHeight + margins.bottom()));
    }
    return hint;
}

void PreferencesView::dropPage()
{
    if (!m_page)
        return;
    // A PrefsContent page gets its leave call before it is hidden and removed.
    if (auto* content = qobject_cast<PrefsContent*>(m_page))
        content->leave();
    m_page->hide();
    m_pageArea->removeWidget(m_page);
    m_page->deleteLater();
    // Cleared at once, while the deletion waits, so refresh can build the next page straight away.
    m_page = nullptr;
}

void PreferencesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void PreferencesView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return; // minimised: the page stays
    dropPage();
    // Saved after dropPage, so whatever a page's leave writes is saved too.
    m_env.prefs.items().save();
}

void PreferencesView::keyPressed(Keycode key)
{
    // m_env.keyCache is dereferenced only here, a slot connected only when it exists; the window
    // must be visible and the cache's key window.
    if (!PreferencesKeys::closesWindow(key, isVisible() && m_env.keyCache->isFor(window())))
        return;
    // The main window's page gets its keys back before this window closes.
    if (m_env.restoreMainKeys)
        m_env.restoreMainKeys();
    window()->close();
}
