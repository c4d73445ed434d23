#pragma once

// The shared models a page may use, handed to every page factory. A member stays null until the object behind it
// exists in this build; each page checks what it needs. Owners of a shared model add its pointer here.
#include <functional>
#include <memory>

class AlertPresenter;
class BackgroundSleep;
class BiometricLogin;
class Clock;
class iCloudConnection;
class iCloudKVStore;
class KeyCache;
class ImportExportUIModel;
class KeychainMigrator;
class NativeAlert;
class NavigationHost;
class NetworkMonitor;
class NotificationCenter;
class PageRegistry;
class PreferencesUIModel;
class SaveFolders;
class SheetSelector;
class SidebarMenu;
class TokenTimer;
class TokenUIModel;
class UserDefaults;

struct PageContext
{
    SidebarMenu* menu = nullptr;
    // The registry the page was built from, for the parts it hosts; set by the router.
    const PageRegistry* registry = nullptr;
    SheetSelector* sheets = nullptr;
    NavigationHost* host = nullptr;
    TokenUIModel* tokens = nullptr;
    TokenTimer* timer = nullptr;
    // Whether the codes sleep while the application is in the background.
    BackgroundSleep* sleep = nullptr;
    NativeAlert* alerts = nullptr;
    // Where the pages' modal alerts appear; real dialogs when null.
    std::shared_ptr<AlertPresenter> alertPresenter;
    NotificationCenter* notifications = nullptr;
    UserDefaults* defaults = nullptr;
    Clock* clock = nullptr;
    NetworkMonitor* network = nullptr;
    // The cloud account's key-value entries, for the developer page.
    iCloudKVStore* keyValues = nullptr;
    // The cloud account status, for the cloud configuration help page.
    iCloudConnection* cloud = nullptr;
    // Both keychains side by side, for the keychain migration page; built when first asked for.
    std::function<KeychainMigrator*()> migrator;
    // Brings the About window forward, for the About page.
    std::function<void()> showAbout;
    // The one login check, for the pages that export secrets while "protectExport" is on.
    BiometricLogin* login = nullptr;
    // The settings, for the pages they lock (the export).
    PreferencesUIModel* preferences = nullptr;
    // The import under review and the export documents; the application's own when null.
    ImportExportUIModel* importExport = nullptr;
    // The keys the shell's key filter keeps from the page (its key list) and records here instead.
    KeyCache* keyCache = nullptr;
    // Where the save dialogs open and which folder they remember across starts; the pages that save need it.
    SaveFolders* saveFolders = nullptr;
};
