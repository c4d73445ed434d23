/*
 * Builds, sizes and shows the drop-down's content. Each updateContent throws away the current page
 * and builds either the lock page or the unlocked page: a header, the keychain line, and a list
 * from the factory or a placeholder. It then fits the window to that page. present stores the
 * placement, rebuilds and shows the window, and every later LayoutRequest refits through the same
 * placement. The constructor's connections bring in key presses, login, preference and token-list
 * changes. Closing always goes through the controller, on Escape or on a Leave the hover rule
 * accepts.
 */
#include "app/shell/DropDownWindow.h"

#include "app/migration/RoundedPanel.h"
#include "app/shell/AppContext.h"
#include "app/shell/CommandTable.h"
#include "app/shell/DropDownController.h"
#include "app/shell/DropDownHeaderParts.h"
#include "app/shell/Globals.h"
#include "app/shell/KeyCache.h"
#include "app/shell/ShellNavigator.h"
#include "app/shell/ShellRules.h"
#include "core/storage/TokenTimer.h"
#include "core/storage/TokenUIModel.h"
#include "framework/preferences/BiometricLogin.h"
#include "framework/preferences/LockScreen.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/Divider.h"
#include "framework/ui/Fonts.h"
#include "framework/ui/MiniButton.h"
#include "framework/ui/StandardButton.h"
#include "framework/ui/VisualEffectBackground.h"
#include "platform/dispatch/Clock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace {

// The keys the buttons' tooltips name are the menu's, which this window carries.
QKeySequence keysOf(CommandTable::Command command)
{
    return CommandTable::entry(command).shortcut;
}

} // namespace

DropDownWindow::DropDownWindow(AppContext& context, DropDownController& controller, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_context(context), m_controller(controller),
      m_hover(context.clock), m_focusLoss(context.clock), m_listChange(context.clock, 1.0, [this] {
          // Trailing: the last of a burst of list changes decides, and later changes are never ignored.
          if (m_context.tokens.tokenListIds().isEmpty())
              m_context.navigator.tokenListEmptied();
          // The rebuild runs whether or not the list emptied, so a burst that leaves tokens still
          // refreshes the page.
          updateContent();
      })
{
    setObjectName(QStringLiteral("appBarWindow"));
    setWindowTitle(tr("Orvane tokens"));
    setAccessibleName(windowTitle());
    // Tooltips show even while the window is inactive, which it can be when it did not take the
    // focus.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAutoFillBackground(true);
    // The one column of the window; m_content is the only item it holds, swapped out on each
    // rebuild.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    // Only presses addressed to this window while the controller reports it shown count. Return
    // and Enter authenticate only while the lock page is up, so on the unlocked page they are left
    // to the views.
    connect(&m_context.keyCache, &KeyCache::keyPressed, this, [this](Keycode key) {
        if (!m_controller.isShown() || !m_context.keyCache.isFor(this))
            return;
        if (key == Keycode::escape)
            m_controller.close();
        else if (m_lockedShown && (key == Keycode::returnKey || key == Keycode::enter))
            m_context.login.authenticate(LockScreen::reason());
    });
    // List changes do not rebuild at once; each one triggers the debounce, and only its callback
    // rebuilds.
    connect(&m_context.tokens, &TokenUIModel::tokenListChanged, this, [this] { m_listChange.trigger(); });
    // Login and protect-app changes can flip between the lock page and the unlocked page, so both
    // rebuild fully.
    connect(&m_context.login, &BiometricLogin::isLoggedInChanged, this, &DropDownWindow::updateContent);
    auto& prefs = m_context.prefs;
    connect(&prefs, &PreferencesUIModel::protectAppChanged, this, &DropDownWindow::updateContent);
    // Keychain settings only change text, badge and visibility, so they update in place without a
    // rebuild.
    connect(&prefs, &PreferencesUIModel::iCloudEnabledChanged, this, &DropDownWindow::updateKeychainLine);
    connect(&prefs, &PreferencesUIModel::toolbarShowKeychainTxtChanged, this, &DropDownWindow::updateKeychainLine);
    // Applied only while shown; when hidden, present sets the bar from the preference at the next
    // opening.
    connect(&prefs, &PreferencesUIModel::enableToolProgressbarChanged, this, [this](bool show) {
        if (m_controller.isShown())
            m_context.globals.setToolbarShowProgress(show);
    });
}

DropDownWindow::~DropDownWindow() = default;

// The content built so far came from the old factory, so it is marked stale and windowOpened
// rebuilds it. It is rebuilt now only if the window is visible.
void DropDownWindow::setListFactory(ListFactory factory)
{
    m_listFactory = std::move(factory);
    m_built = false;
    if (isVisible())
        updateContent();
}

void DropDownWindow::updateContent()
{
    const bool locked = ShellRules::isLocked(m_context.prefs.protectApp(), m_context.login.isLoggedIn());
    m_lockedShown = locked;
    if (m_content) {
        // Out of the layout at once: until it is deleted it would count in the window's size, and a window shown
        // that tall is shrunk again in view.
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    // These point into the old page. They are cleared before building so updateKeychainLine never
    // touches a page on its way out; the lock page leaves them null.
    m_keychainLine = nullptr;
    m_keychainBox = nullptr;
    m_keychainBadge = nullptr;
    m_content = locked ? buildLock() : buildUnlocked();
    m_layout->addWidget(m_content);
    // From here on, event() refits the window on each layout request.
    m_built = true;
    const bool small = m_context.prefs.toolbarSmallTokens();
    setFixedWidth(small ? 280 : 330);
    // Without a screen 800 is assumed, giving a maximum of 758; a 1080-pixel free height gives
    // 1038.
    const int screenHeight = screen() ? screen()->availableGeometry().height() : 800;
    setMaximumHeight(screenHeight - 42);
    fitToContent();
}

void DropDownWindow::fitToContent()
{
    // Fonts and styles come with polish; measured before it, the tiles would be smaller than they show.
    ensurePolished();
    m_layout->activate();
    // Wrapped texts (the welcome page) need the height they take at this width, more than their hint says.
    const int wanted =
        hasHeightForWidth() ? std::max(heightForWidth(width()), sizeHint().height()) : sizeHint().height();
    // For example, a hint of 400, a height-for-width of 460 and a maximum of 1038 give 460.
    const QSize size(width(), std::min(wanted, maximumHeight()));
    // The position goes with every size: the one Qt last heard from the window manager may be a passing one, taken
    // while the window was being mapped into its frame, and a bare resize would send the window there.
    setGeometry(QRect(m_placement ? m_placement(size) : pos(), size));
}

void DropDownWindow::present(Placement placement)
{
    // Stored before updateContent, so the fit inside it already places the window with the new
    // placement.
    m_placement = std::move(placement);
    // The bar is in the first frame: turned on once the window is up, it would grow the window in view.
    m_context.globals.setToolbarShowProgress(m_context.prefs.enableToolProgressbar());
    updateContent();
    // Reset before show, so a WindowActivate that the show causes counts as focus since this
    // opening.
    m_focusLoss.opened();
    show();
    raise();
    activateWindow();
}

bool DropDownWindow::focusLossCloses() const
{
    return m_focusLoss.closes();
}

bool DropDownWindow::event(QEvent* event)
{
    // The base handler runs first; its result is returned unchanged, and the checks below only add
    // to it.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        m_focusLoss.focused();
    // The content changed its ideal size (a token added, the countdown bar shown): the window follows it.
    if (event->type() == QEvent::LayoutRequest && m_built)
        fitToContent();
    return handled;
}

QWidget* DropDownWindow::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("dropDownHeader"));
    auto* row = new QHBoxLayout(header);
    struct Button
    {
        const char* name;
        QString symbol;
        QString text;
        QString compactText;
        QKeySequence shortcut;
        // Each entry's signal is a pointer to a member signal; it is connected directly or emitted
        // through the pointer.
        void (DropDownWindow::*signal)();
    };
    const Button buttons[] = {
        {"openWindowButton", QStringLiteral("uiwindow.split.2x1"), tr("Open Window"), tr("Open App"),
         keysOf(CommandTable::Command::openMainWindow), &DropDownWindow::openMainWindowRequested},
        {"settingsButton", QStringLiteral("slider.horizontal.3"), tr("Settings"), tr("Preferences"),
         keysOf(CommandTable::Command::preferences), &DropDownWindow::preferencesRequested},
        {"quitButton", QStringLiteral("xmark.circle"), tr("Quit App."), tr("Quit App"),
         keysOf(CommandTable::Command::quit), &DropDownWindow::quitRequested},
    };
    // The small-icons header is a centred row of compact buttons with the keychain badge first.
    // Its height is 32 plus the 8 and 6 margins, 46 in all. Only this header creates
    // m_keychainBadge.
    if (m_context.prefs.toolbarSmallIcons()) {
        row->setContentsMargins(8, 8, 8, 6);
        header->setFixedHeight(32 + 8 + 6);
        m_keychainBadge = new KeychainBadge(m_context.prefs.iCloudEnabled(), header);
        connect(m_keychainBadge, &QAbstractButton::clicked, this, &DropDownWindow::cloudOffAlertRequested);
        row->addStretch(1);
        row->addWidget(m_keychainBadge);
        for (const Button& b : buttons) {
            auto* button =
                new MiniBarButton(b.symbol, b.compactText, b.shortcut.toString(QKeySequence::NativeText), header);
            button->setObjectName(QString::fromLatin1(b.name));
            // Signal-to-signal connection: a click re-emits the entry's request signal from the
            // window.
            connect(button, &QAbstractButton::clicked, this, b.signal);
            row->addWidget(button);
        }
        row->addStretch(1);
        return header;
    }
    // Three buttons share the narrow window: small margins and type, so their labels wrap instead of being cut.
    const int margin = 4;
    row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(2);
    // 50 plus 4 above and 4 below gives a fixed 58.
    header->setFixedHeight(50 + 2 * margin);
    for (const Button& b : buttons) {
        MiniButton* button = MiniButton::popOver(
            b.symbol, b.text, b.shortcut,
            [this, signal = b.signal] {
                Q_EMIT(this->*signal)
                ();
            },
            header);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFont(Fonts::system(9));
        // "Quit App." is the shortest label: it gives up room, so no one-word label is cut.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Stretch 5, 5 and 3: the two wider labels each get 5/13 of the spread space and Quit gets
        // 3/13.
        row->addWidget(button, b.signal == &DropDownWindow::quitRequested ? 3 : 5);
    }
    return header;
}

QWidget* DropDownWindow::buildLock()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("dropDownLock"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* message = new QHBoxLayout;
    // Left, top and right margins come from the style; the bottom is 0 because the divider
    // follows.
    message->setContentsMargins(QMargins(page->style()->pixelMetric(QStyle::PM_LayoutLeftMargin),
                                         page->style()->pixelMetric(QStyle::PM_LayoutTopMargin),
                                         page->style()->pixelMetric(QStyle::PM_LayoutRightMargin), 0));
    message->setSpacing(16);
    auto* logo = new QLabel(page);
    logo->setObjectName(QStringLiteral("dropDownLockLogo"));
    logo->setFixedSize(60, 60);
    const QIcon icon = QGuiApplication::windowIcon();
    // Without a window icon the label stays empty but still holds its 60 by 60 place, so the text
    // does not shift.
    if (!icon.isNull())
        logo->setPixmap(icon.pixmap(logo->size(), devicePixelRatioF()));
    message->addWidget(logo, 0, Qt::AlignVCenter);
    auto* text =
        new QLabel(tr("Orvane has been locked in the preferences and requires authentication to start."), page);
    text->setObjectName(QStringLiteral("dropDownLockText"));
    text->setWordWrap(true);
    message->addWidget(text, 1, Qt::AlignVCenter);
    layout->addLayout(message);

    layout->addWidget(Divider::sunken(page));
    auto* button = new StandardButton(tr("Authenticate"), /*hasFocus=*/true, page);
    button->setObjectName(QStringLiteral("dropDownAuthenticateButton"));
    button->setAccessibleName(button->text());
    // The same request the Return and Enter keys make while this page is shown.
    connect(button, &QPushButton::clicked, this, [this] { m_context.login.authenticate(LockScreen::reason()); });
    layout->addSpacing(8);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    return page;
}

QWidget* DropDownWindow::buildUnlocked()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("dropDownContent"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    // The header is built first, so a badge exists before updateKeychainLine runs below.
    layout->addWidget(buildHeader());
    layout->addWidget(Divider::sunken(page));
    layout->addWidget(buildKeychainLine(page));
    // Run right after the line is built, so the new label has its text and visibility before the
    // first fit.
    updateKeychainLine();
    QWidget* list = nullptr;
    if (m_listFactory) {
        list = m_listFactory(m_context, page);
    } else {
        auto* placeholder = new QLabel(tr("Your tokens will appear here."), page);
        placeholder->setObjectName(QStringLiteral("dropDownListPlaceholder"));
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setWordWrap(true);
        // The placeholder keeps 120 pixels, so the window is not collapsed to the header when no
        // factory is set.
        placeholder->setMinimumHeight(120);
        list = placeholder;
    }
    // Stretch 1: the list takes any height left after the header, divider and keychain line.
    layout->addWidget(list, 1);
    return page;
}

// Sets m_keychainBox and m_keychainLine, which updateKeychainLine relies on. The nesting is box,
// then effect background, then rounded panel, then label; the minimum height of 32 keeps one line
// visible.
QWidget* DropDownWindow::buildKeychainLine(QWidget* parent)
{
    // A faint rounded box on the window's calm background; the text wraps rather than being cut in the narrow
    // drop-down.
    m_keychainBox = new QWidget(parent);
    m_keychainBox->setObjectName(QStringLiteral("keychainLineBox"));
    auto* outer = new QVBoxLayout(m_keychainBox);
    outer->setContentsMargins(8, 8, 8, 0);
    auto* background = new VisualEffectBackground(m_keychainBox);
    auto* panel = new RoundedPanel(QStringLiteral("gray.inactiveControls"), 0.2, background, 8);
    auto* backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setContentsMargins(0, 0, 0, 0);
    backgroundLayout->addWidget(panel);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(8, 4, 8, 4);
    m_keychainLine = new QLabel(panel);
    m_keychainLine->setObjectName(QStringLiteral("keychainLine"));
    m_keychainLine->setAlignment(Qt::AlignCenter);
    m_keychainLine->setWordWrap(true);
    inner->addWidget(m_keychainLine);
    background->setMinimumHeight(32);
    outer->addWidget(background);
    return m_keychainBox;
}

void DropDownWindow::updateKeychainLine()
{
    const bool cloud = m_context.prefs.iCloudEnabled();
    // The badge exists only in the small-icons header, so it is updated only when present.
    if (m_keychainBadge)
        m_keychainBadge->setCloud(cloud);
    // On the lock page the line was never built, so only the badge could change.
    if (!m_keychainLine)
        return;
    m_keychainLine->setText(tr("You are currently working in the %1 Keychain.").arg(cloud ? tr("Cloud") : tr("Local")));
    // Shown only with the preference on and at least one token; with an empty list the box is
    // hidden.
    m_keychainBox->setVisible(m_context.prefs.toolbarShowKeychainTxt() && !m_context.tokens.tokenListIds().isEmpty());
}

void DropDownWindow::windowOpened()
{
    // Rebuilds only content marked stale, for example after setListFactory while the window was
    // hidden.
    if (!m_built)
        updateContent();
    // Each opening restarts the hover count from now, so the 0.3 s grace starts again.
    m_hover.opened();
    m_context.timer.start();
    m_context.navigator.focusContent();
}

// The counterpart of windowOpened: the bar goes off and the token timer stops on every close.
void DropDownWindow::windowClosed()
{
    m_context.globals.setToolbarShowProgress(false);
    m_context.timer.stop();
}

void DropDownWindow::enterEvent(QEnterEvent* event)
{
    m_hover.entered();
    QWidget::enterEvent(event);
}

void DropDownWindow::leaveEvent(QEvent* event)
{
    // The base handler runs before the close check, so a close from here follows normal Leave
    // handling.
    QWidget::leaveEvent(event);
    // A context menu, message box or file dialog of ours takes the pointer without it having left.
    const bool ownPopup = QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
                          frameGeometry().contains(QCursor::pos());
    if (m_controller.isShown() && m_hover.left(ownPopup))
        m_controller.close();
}
