#include "app/shell/MainWindow.h"

#include "app/AppLog.h"
#include "app/info/LogoWithVersionView.h"
#include "app/shell/AppContext.h"
#include "app/shell/KeyCache.h"
#include "app/shell/ShellNavigator.h"
#include "app/shell/ShellRules.h"
#include "framework/preferences/BiometricLogin.h"
#include "framework/preferences/LockScreen.h"
#include "framework/preferences/PreferencesUIModel.h"
#include "framework/ui/ElidedLabel.h"
#include "framework/ui/Palette.h"
#include "framework/ui/PaletteFollower.h"
#include "framework/ui/Symbols.h"
#include "framework/ui/WindowCentring.h"
#include "platform/defaults/UserDefaults.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

MainWindow::MainWindow(AppContext& context, QWidget* parent) : QMainWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("mainWindow"));
    setAccessibleName(tr("Orvane"));
    setMinimumSize(505, 530);
    buildToolbar();
    updateTitle();
    connect(&m_context.prefs, &PreferencesUIModel::iCloudEnabledChanged, this, &MainWindow::updateTitle);
    connect(&m_context.prefs, &PreferencesUIModel::protectAppChanged, this, &MainWindow::updateContent);
    connect(&m_context.login, &BiometricLogin::isLoggedInChanged, this, &MainWindow::updateContent);
    // The key filter keeps Return and Enter from the lock screen and records them instead.
    connect(&m_context.keyCache, &KeyCache::keyPressed, this, [this](Keycode key) {
        if (m_lockedShown && m_context.keyCache.isFor(this) && (key == Keycode::returnKey || key == Keycode::enter))
            m_context.login.authenticate(LockScreen::reason());
    });
}

void MainWindow::setContentFactory(ContentFactory factory)
{
    m_contentFactory = std::move(factory);
    if (m_built && !m_lockedShown) {
        m_built = false;
        updateContent();
    }
}

void MainWindow::setLockScreenFactory(ContentFactory factory)
{
    m_lockScreenFactory = std::move(factory);
}

void MainWindow::updateContent()
{
    const bool locked = ShellRules::isLocked(m_context.prefs.protectApp(), m_context.login.isLoggedIn());
    if (m_built && locked == m_lockedShown)
        return;
    m_built = true;
    m_lockedShown = locked;
    QWidget* content = nullptr;
    if (locked)
        content = m_lockScreenFactory ? m_lockScreenFactory(m_context, this) : lockScreen();
    else
        content = m_contentFactory ? m_contentFactory(m_context, this) : placeholderContent();
    // The previous page is destroyed with its state; each is built fresh.
    if (QWidget* old = takeCentralWidget())
        old->deleteLater();
    setCentralWidget(content);
    m_toolbar->actions().value(0)->setVisible(!locked);
    m_toolbar->actions().value(1)->setVisible(locked);
    for (int i = 2; i < m_toolbar->actions().size(); ++i)
        if (m_toolbar->actions().at(i) != m_subtitleAction)
            m_toolbar->actions().at(i)->setVisible(!locked);
    if (locked)
        setSubtitle(QString());
}

void MainWindow::setSubtitle(const QString& subtitle)
{
    m_subtitle->setName(subtitle);
    m_subtitleAction->setVisible(!m_lockedShown && !subtitle.isEmpty());
}

QString MainWindow::subtitle() const
{
    return m_subtitleAction->isVisible() ? m_subtitle->fullText() : QString();
}

void MainWindow::buildToolbar()
{
    m_toolbar = addToolBar(tr("Main Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("mainToolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* sidebar = m_toolbar->addAction(tr("Sidebar"));
    sidebar->setObjectName(QStringLiteral("toggleSidebarAction"));
    sidebar->setToolTip(tr("Show or hide the sidebar"));
    connect(sidebar, &QAction::triggered, this, [this] { m_context.navigator.toggleSidebar(); });

    // A state, not a control: drawn as text, since a disabled button's faint colours would not read.
    auto* lock = new QWidget(m_toolbar);
    lock->setObjectName(QStringLiteral("lockedIndicator"));
    auto* lockRow = new QHBoxLayout(lock);
    lockRow->setContentsMargins(6, 0, 6, 0);
    auto* lockIcon = new QLabel(lock);
    lockRow->addWidget(lockIcon);
    lockRow->addWidget(new QLabel(tr("Locked"), lock));
    lock->setAccessibleName(tr("Locked"));
    m_toolbar->addWidget(lock);

    // The heading gives way, cut with "…", before the bar puts a button behind its "»".
    m_subtitle = new ElidedLabel(m_toolbar);
    m_subtitle->setObjectName(QStringLiteral("pageSubtitle"));
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    m_subtitle->setContentsMargins(8, 0, 8, 0);
    m_subtitleAction = m_toolbar->addWidget(m_subtitle);
    m_subtitleAction->setVisible(false);

    auto* spacer = new QWidget(m_toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);

    auto* add = m_toolbar->addAction(tr("New Token"));
    add->setObjectName(QStringLiteral("toolbarNewTokenAction"));
    connect(add, &QAction::triggered, this, &MainWindow::newTokenRequested);
    auto* prefs = m_toolbar->addAction(tr("Preferences"));
    prefs->setObjectName(QStringLiteral("toolbarPreferencesAction"));
    connect(prefs, &QAction::triggered, this, &MainWindow::preferencesRequested);

    // The kit's symbols rather than the desktop theme's: those keep the colour they were drawn in, and a desktop
    // turning dark while the program runs would leave them dark on the dark bar.
    PaletteFollower::follow(m_toolbar, [this, sidebar, lockIcon, add, prefs] {
        const QColor tint = Palette::color(u"label.primary", m_toolbar);
        sidebar->setIcon(Symbols::icon(u"sidebar.left", tint));
        add->setIcon(Symbols::icon(u"plus", tint));
        prefs->setIcon(Symbols::icon(u"slider.horizontal.3", tint));
        lockIcon->setPixmap(Symbols::pixmap(u"lock.fill", m_toolbar->iconSize(), tint, devicePixelRatioF()));
    });
}

void MainWindow::updateTitle()
{
    setWindowTitle(ShellRules::mainWindowTitle(m_context.prefs.iCloudEnabled()));
}

QWidget* MainWindow::placeholderContent()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("mainContentPlaceholder"));
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(tr("Orvane"), page);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.8);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(tr("Your tokens will appear here."), page);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addStretch();
    return page;
}

QWidget* MainWindow::lockScreen()
{
    auto* screen = new LockScreen(m_context.login, new LogoWithVersionView(), this);
    screen->setPreferredSize(size());
    return screen;
}

void MainWindow::saveFrame()
{
    if (!m_context.defaults.set(geometryKey, saveGeometry()))
        qCWarning(lcApp) << "the main window's frame could not be saved";
}

void MainWindow::restoreFrame()
{
    const QVariant stored = m_context.defaults.object(geometryKey);
    m_savedFrame = stored.typeId() == QMetaType::QByteArray ? SavedFrame::read(stored.toByteArray()) : std::nullopt;
    if (!m_savedFrame) {
        // Anything else under the key (an older format, a hand edit) leaves the window to the window manager.
        if (stored.isValid())
            qCInfo(lcApp) << "ignored an unreadable saved frame";
        resize(640, 600);
        return;
    }
    // The frame it had then stands in for the one it gets, until that one is known.
    if (placeSavedFrame(m_savedFrame->frame))
        qCInfo(lcApp) << "moved the saved frame within this screen";
    if (m_savedFrame->maximized || m_savedFrame->fullScreen)
        setWindowState(m_savedFrame->fullScreen ? Qt::WindowFullScreen : Qt::WindowMaximized);
}

bool MainWindow::placeSavedFrame(const QMargins& frame)
{
    const QScreen* on = QGuiApplication::screenAt(m_savedFrame->place.center());
    if (!on)
        on = screen();
    const QRect place = on ? SavedFrame::fitted(m_savedFrame->place, frame, on->availableGeometry(), minimumSize())
                           : m_savedFrame->place;
    setGeometry(place);
    return place != m_savedFrame->place;
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The frame the window manager puts around the window is known once the window is on screen; a saved frame is
    // placed once more with it, the first time.
    if (m_savedFrame && !event->spontaneous()) {
        WindowCentring::whenOnScreen(*this, this, [this] {
            if (!m_savedFrame || !isVisible() || !windowHandle())
                return;
            if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                placeSavedFrame(windowHandle()->frameMargins());
            m_savedFrame.reset();
        });
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    saveFrame();
    event->accept();
    Q_EMIT closed();
}

void MainWindow::hideEvent(QHideEvent* event)
{
    // A window the window manager placed is placed anew each time it is shown again, which would undo where the user
    // moved it; from now on the window says where it goes.
    if (!event->spontaneous() && !testAttribute(Qt::WA_Moved))
        move(pos());
    QMainWindow::hideEvent(event);
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        isActiveWindow() ? Q_EMIT becameMain() : Q_EMIT resignedMain();
    QMainWindow::changeEvent(event);
}
