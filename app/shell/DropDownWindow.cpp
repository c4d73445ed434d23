#include "app/shell/DropDownWindow.h"

#include "app/shell/AppContext.h"
#include "app/shell/DropDownController.h"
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
#include "framework/ui/Symbols.h"
#include "platform/dispatch/Clock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

DropDownWindow::DropDownWindow(AppContext& context, DropDownController& controller, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_context(context), m_controller(controller),
      m_listChange(context.clock, 1.0, [this] {
          // Trailing: the last of a burst of list changes decides, and later changes are never ignored.
          if (m_context.tokens.tokenListIds().isEmpty())
              m_context.navigator.navigate(ShellPage::welcome);
          updateContent();
      })
{
    setObjectName(QStringLiteral("appBarWindow"));
    setWindowTitle(tr("Orvane tokens"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAutoFillBackground(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    connect(&m_context.keyCache, &KeyCache::keyPressed, this, [this](Keycode key) {
        if (!m_controller.isShown())
            return;
        if (key == Keycode::escape)
            m_controller.close();
        else if (m_lockedShown && (key == Keycode::returnKey || key == Keycode::enter))
            m_context.login.authenticate(LockScreen::reason());
    });
    connect(&m_context.tokens, &TokenUIModel::tokenListChanged, this, [this] { m_listChange.trigger(); });
    connect(&m_context.login, &BiometricLogin::isLoggedInChanged, this, &DropDownWindow::updateContent);
    auto& prefs = m_context.prefs;
    connect(&prefs, &PreferencesUIModel::protectAppChanged, this, &DropDownWindow::updateContent);
    connect(&prefs, &PreferencesUIModel::iCloudEnabledChanged, this, &DropDownWindow::updateKeychainLine);
    connect(&prefs, &PreferencesUIModel::toolbarShowKeychainTxtChanged, this, &DropDownWindow::updateKeychainLine);
    connect(&prefs, &PreferencesUIModel::enableToolProgressbarChanged, this, [this](bool show) {
        if (m_controller.isShown())
            m_context.globals.setToolbarShowProgress(show);
    });
}

DropDownWindow::~DropDownWindow() = default;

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
    if (m_content)
        m_content->deleteLater();
    m_keychainLine = nullptr;
    m_content = locked ? buildLock() : buildUnlocked();
    m_layout->addWidget(m_content);
    m_built = true;
    const bool small = m_context.prefs.toolbarSmallTokens();
    setFixedWidth(small ? 280 : 330);
    const int screenHeight = screen() ? screen()->availableGeometry().height() : 800;
    setMaximumHeight(screenHeight - 42);
    fitToContent();
}

void DropDownWindow::fitToContent()
{
    // Fonts and styles come with polish; measured before it, the tiles would be smaller than they show.
    ensurePolished();
    m_layout->activate();
    resize(width(), std::min(sizeHint().height(), maximumHeight()));
}

bool DropDownWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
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
    row->setContentsMargins(8, 8, 8, 8);
    struct Button
    {
        const char* name;
        QStringView icon;
        QStringView symbol;
        QString text;
        QString caption;
        void (DropDownWindow::*signal)();
    };
    const Button buttons[] = {
        {"openWindowButton", u"window-new", u"app", tr("Open Window"), QStringLiteral("Ctrl+O"),
         &DropDownWindow::openMainWindowRequested},
        {"settingsButton", u"preferences-system", u"gearshape", tr("Settings"), QStringLiteral("Ctrl+,"),
         &DropDownWindow::preferencesRequested},
        {"quitButton", u"application-exit", u"xmark.circle", tr("Quit App."), QStringLiteral("Ctrl+Q"),
         &DropDownWindow::quitRequested},
    };
    const bool compact = m_context.prefs.toolbarSmallIcons();
    for (const Button& b : buttons) {
        auto* button = new QToolButton(header);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(b.text);
        button->setAccessibleName(b.text);
        button->setIcon(Symbols::themeIcon(b.icon, b.symbol));
        button->setToolTip(b.caption + u' ' + b.text);
        button->setAutoRaise(true);
        button->setToolButtonStyle(compact ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        connect(button, &QToolButton::clicked, this, b.signal);
        row->addWidget(button);
    }
    return header;
}

QWidget* DropDownWindow::buildLock()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("dropDownLock"));
    auto* layout = new QVBoxLayout(page);
    auto* text =
        new QLabel(tr("Orvane has been locked in the preferences and requires authentication to start."), page);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addWidget(Divider::sunken(page));
    auto* button = new QPushButton(tr("Authenticate"), page);
    button->setObjectName(QStringLiteral("dropDownAuthenticateButton"));
    button->setAccessibleName(button->text());
    connect(button, &QPushButton::clicked, this, [this] { m_context.login.authenticate(LockScreen::reason()); });
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return page;
}

QWidget* DropDownWindow::buildUnlocked()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("dropDownContent"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(Divider::sunken(page));
    m_keychainLine = new QLabel(page);
    m_keychainLine->setObjectName(QStringLiteral("keychainLine"));
    m_keychainLine->setAlignment(Qt::AlignCenter);
    m_keychainLine->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(m_keychainLine);
    updateKeychainLine();
    QWidget* list = nullptr;
    if (m_listFactory) {
        list = m_listFactory(m_context, page);
    } else {
        auto* placeholder = new QLabel(tr("Your tokens will appear here."), page);
        placeholder->setObjectName(QStringLiteral("dropDownListPlaceholder"));
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setWordWrap(true);
        placeholder->setMinimumHeight(120);
        list = placeholder;
    }
    layout->addWidget(list, 1);
    return page;
}

void DropDownWindow::updateKeychainLine()
{
    if (!m_keychainLine)
        return;
    const bool cloud = m_context.prefs.iCloudEnabled();
    m_keychainLine->setText(tr("You are currently working in the %1 Keychain.").arg(cloud ? tr("Cloud") : tr("Local")));
    m_keychainLine->setVisible(m_context.prefs.toolbarShowKeychainTxt() && !m_context.tokens.tokenListIds().isEmpty());
}

void DropDownWindow::windowOpened()
{
    if (!m_built)
        updateContent();
    m_hover.opened(m_context.clock.now());
    m_context.timer.start();
    m_context.globals.setToolbarShowProgress(m_context.prefs.enableToolProgressbar());
    m_context.navigator.focusContent();
}

void DropDownWindow::windowClosed()
{
    m_context.globals.setToolbarShowProgress(false);
    m_context.timer.stop();
}

void DropDownWindow::enterEvent(QEnterEvent* event)
{
    m_hover.entered(m_context.clock.now());
    QWidget::enterEvent(event);
}

void DropDownWindow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A context menu, message box or file dialog of ours takes the pointer without it having left.
    const bool ownPopup = QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
                          frameGeometry().contains(QCursor::pos());
    if (m_controller.isShown() && m_hover.left(m_context.clock.now(), ownPopup))
        m_controller.close();
}
