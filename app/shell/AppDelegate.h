#pragma once

// Owns the application's windows (main, drop-down, Preferences, About), the tray icon and the global shortcut, and
// acts on the menu commands, opened URLs and requests from later starts.
#include "app/shell/CommandTable.h"
#include "app/shell/DropDownController.h"
#include "app/shell/KeyMonitor.h"
#include "app/shell/LaunchRequest.h"
#include "app/shell/MainActivation.h"
#include "platform/hotkey/GlobalHotkey.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

struct AppContext;
class AboutWindow;
class DropDownWindow;
class GlobalHotkey;
class MainWindow;
class MenuCommands;
class QSystemTrayIcon;
class QWidget;
class UserDefaults;

class AppDelegate : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppDelegate)

public:
    using ViewFactory = std::function<QWidget*(AppContext& context, QWidget* parent)>;
    struct Views
    {
        ViewFactory mainContent;
        ViewFactory lockScreen;
        ViewFactory dropDownList;
        ViewFactory preferences;
        // The alert of the cloud-off symbol, which the sidebar and the drop-down both show.
        std::function<void()> cloudOffAlert;
    };
    // Hands the token or migration URLs opened together to the importer, for one review; true when it proposed
    // something to import.
    using ImportHandler = std::function<bool(const QStringList& urls)>;

    // The default shortcut that shows or hides the drop-down.
    static inline const QString shortcutName = QStringLiteral("openMenuBar");
    static QKeySequence defaultShortcut() { return QKeySequence(Qt::SHIFT | Qt::ALT | Qt::CTRL | Qt::Key_O); }
    // The shortcut the user chose, else the default.
    static QKeySequence storedShortcut(const UserDefaults& defaults);

    AppDelegate(AppContext& context, Views views, ImportHandler importer, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Builds what the first screen needs: the main window, unless launching to the tray. `trayAvailable` false: the
    // main window always shows, so Orvane is never unreachable.
    void applicationDidFinishLaunching(bool trayAvailable);
    // The tray icon and the global shortcut; the start-up adds them once the first window has painted.
    void setUpTrayAndShortcut();
    void handleRequest(const LaunchRequest& request);
    void handleOpenURL(const QString& url);

    void togglePopupWindow(DropDownController::Sender sender);
    void closePopupWindow() { m_dropDown.close(); }
    [[nodiscard]] bool menuBarItemShown() const { return m_dropDown.isShown(); }

    void showMainWindow();
    void showPreferencesWindow();
    // How the About window is built: once, when first shown, then kept and owned here.
    void setAboutWindowFactory(std::function<AboutWindow*()> factory);
    void showAboutWindow();
    void closeAboutAndPreferencesWindows();
    void openMainWindowThen(std::function<void()> action);
    void run(CommandTable::Command command);

    [[nodiscard]] MainWindow* mainWindow() const;
    [[nodiscard]] DropDownWindow* dropDownWindow() const;
    [[nodiscard]] AboutWindow* aboutWindow() const;
    [[nodiscard]] QSystemTrayIcon* tray() const { return m_tray; }
    [[nodiscard]] int mainWindowLaunches() const { return m_activation.mainWindowLaunches(); }
    [[nodiscard]] bool isLocked() const;
    // What the key filter needs to know about these windows to choose the keys it keeps from them.
    [[nodiscard]] KeyMonitor::State keyState();

    void applicationWillTerminate();
    // Grabs the drop-down's shortcut now in place of the one held; the preferences' recorder asks for it.
    GlobalHotkey::Result setGlobalShortcut(const QKeySequence& sequence);

Q_SIGNALS:
    void dropDownShownChanged(bool shown);

private:
    MainWindow* ensureMainWindow();
    DropDownWindow* ensureDropDown();
    QWidget* ensureUtilityWindow(QPointer<QWidget>& window, const char* objectName, const QString& title,
                                 const ViewFactory& factory, QSize size);
    void buildMenus(MainWindow* window);
    void updateCommandStates();
    void showDropDownWindow();
    void hideDropDownWindow();
    void closeOtherWindows();
    // Shows and raises the window with its open sheets and alerts above it, and gives it the keyboard.
    void bringForward(QWidget& window);
    // The window of ours with a sheet or alert up, which must not be taken from under it; none when there is none.
    [[nodiscard]] QWidget* windowWithQuestion() const;
    // The main window's page takes its keys back once the Preferences or About window has had the keyboard.
    void restoreMainWindowKeys();
    // Acts on the window system's word as it comes, and the grace after it reads the state the last word left.
    void applicationStateChanged(Qt::ApplicationState state);
    void registerShortcut();
    void importPendingURLs();

    AppContext& m_context;
    Views m_views;
    ImportHandler m_importer;
    // Opened links not yet offered for import, in the order they came.
    QStringList m_pendingImports;
    DropDownController m_dropDown;
    MainActivation m_activation{true};
    QPointer<MainWindow> m_mainWindow;
    QPointer<DropDownWindow> m_dropDownWindow;
    QPointer<QWidget> m_preferencesWindow;
    QPointer<AboutWindow> m_aboutWindow;
    std::function<AboutWindow*()> m_aboutFactory;
    QSystemTrayIcon* m_tray = nullptr;
    QRect m_unplacedTrayGeometry;
    GlobalHotkey* m_hotkey = nullptr;
    MenuCommands* m_commands = nullptr;
    bool m_trayAvailable = false;
    Qt::ApplicationState m_applicationState = Qt::ApplicationInactive;
    bool m_dropDownOpening = false; // the main window closes to make way for the drop-down
};
