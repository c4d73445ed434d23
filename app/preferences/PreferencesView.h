#pragma once

// The content of the preferences window: a bar with the title of the page on show and one button per page, and the
// page below it. While Orvane is locked it shows the lock screen instead, so nobody can change a setting without
// the device owner's login. Pages are built when shown and go when left or when the window closes.
#include "app/preferences/PreferencesEnvironment.h"
#include "app/shell/Keycode.h"
#include "framework/preferences/prefsSwitcher.h"

#include <QPointer>
#include <QWidget>

class PrefsMenuButton;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

class PreferencesView : public QWidget
{
    Q_OBJECT

public:
    // The window's width on every page; its height follows the page.
    static constexpr int fixedWidth = 690;
    static constexpr int barHeight = 80;
    static constexpr int pageWidth = 550;

    explicit PreferencesView(PreferencesEnvironment env, QWidget* parent = nullptr);

    // The view of one page.
    static QWidget* makePage(prefsSwitcher page, PreferencesEnvironment& env, QWidget* parent);
    // Locked: "Lock Orvane" on and nobody has logged in yet.
    [[nodiscard]] static bool isLocked(bool protectApp, bool isLoggedIn) { return protectApp && !isLoggedIn; }

    [[nodiscard]] bool isLocked() const;
    // The page on show; null while locked or hidden.
    [[nodiscard]] QWidget* currentPage() const { return m_page; }
    // The fixed width, and the height the page's wrapped explanations need at its width: a window that takes its
    // content's size asks only for this hint.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QWidget* lockScreen() const { return m_lockScreen; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildBar();
    void refresh();
    void dropPage();
    void focusChosenButton();
    void keyPressed(Keycode key);

    PreferencesEnvironment m_env;
    QStackedLayout* m_stack;
    QWidget* m_content;
    QLabel* m_title;
    QVBoxLayout* m_pageArea;
    QList<PrefsMenuButton*> m_buttons;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_lockScreen;
};
