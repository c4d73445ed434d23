#pragma once

// The page for a keychain without tokens: a greeting, which keychain is empty, four hints, and the ways to add
// the first token; for a keychain that does not open, which one and why instead. It leaves for the tokens page as
// soon as a load brings tokens.
#include "app/navigation/PageContext.h"
#include "app/navigation/SidebarMenuItems.h"

#include <QKeySequence>
#include <QList>
#include <QWidget>
#include <optional>
#include <utility>

class QLabel;

class WelcomePage : public QWidget
{
    Q_OBJECT

public:
    explicit WelcomePage(const PageContext& context, QWidget* parent = nullptr);

    // "No tokens found in the Cloud Keychain." or "... Local Keychain."
    [[nodiscard]] static QString notice(bool iCloudEnabled);
    // How to open the drop-down from anywhere: the global shortcut, or the command to bind where there is none.
    [[nodiscard]] static QString shortcutHint(const std::optional<QKeySequence>& shortcut);
    // From the drop-down window the buttons close it, change the page and then bring the main window up; in the
    // main window they only change the page.
    static void openPage(NavigationHost& host, SidebarMenu& menu, sidebarMenuItems page);

private:
    // What the keychain in use shares, and with whom.
    [[nodiscard]] static std::pair<QString, QString> keychainHints(bool iCloudEnabled);
    void listLoaded();
    // The keychain and the shortcut may change while the page is on show (the first-run choice, the preferences).
    void updateTexts();

    PageContext m_context;
    QLabel* m_title = nullptr;
    QLabel* m_notice = nullptr;
    // What only a keychain that opened can offer: the hints and the ways to add tokens.
    QList<QWidget*> m_welcomeOnly;
    QLabel* m_sharingHint = nullptr;
    QLabel* m_syncHint = nullptr;
    QLabel* m_shortcutHint = nullptr;
};
