#pragma once

// The frameless window under the tray icon: a header (open the main window, preferences, quit), the keychain line
// and the token list, or a lock while the application is locked. It closes when the pointer leaves it, on Escape
// and when Orvane loses the focus, always through the DropDownController.
#include "app/shell/FocusLossRule.h"
#include "app/shell/HoverCloseRule.h"
#include "app/shell/TrailingDebounce.h"

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>

struct AppContext;
class DropDownController;
class KeychainBadge;
class QLabel;
class QVBoxLayout;

class DropDownWindow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DropDownWindow)

public:
    using ListFactory = std::function<QWidget*(AppContext& context, QWidget* parent)>;
    // Where the window's top-left goes at a given size.
    using Placement = std::function<QPoint(QSize size)>;

    DropDownWindow(AppContext& context, DropDownController& controller, QWidget* parent = nullptr);
    ~DropDownWindow() override;

    void setListFactory(ListFactory factory);
    void updateContent();
    // Shows fresh content at its final size and place, so the first frame is the last; the placement holds until
    // the next opening, and every later size change goes back through it.
    void present(Placement placement);
    // Whether word that the application lost the focus, come now, means the user left the drop-down.
    [[nodiscard]] bool focusLossCloses() const;

    // Countdown and bar follow the window: on at "toolbarOpen" (the bar already on show), off at "toolbarClose".
    void windowOpened();
    void windowClosed();

Q_SIGNALS:
    void openMainWindowRequested();
    void preferencesRequested();
    void quitRequested();
    // The keychain badge was clicked while the Cloud Keychain is off.
    void cloudOffAlertRequested();

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildKeychainLine(QWidget* parent);
    QWidget* buildLock();
    QWidget* buildUnlocked();
    void updateKeychainLine();
    // The content's ideal height, up to the free height of the screen less 42.
    void fitToContent();

    AppContext& m_context;
    DropDownController& m_controller;
    ListFactory m_listFactory;
    Placement m_placement;
    HoverCloseRule m_hover;
    FocusLossRule m_focusLoss;
    TrailingDebounce m_listChange;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_keychainLine = nullptr;
    QWidget* m_keychainBox = nullptr;
    KeychainBadge* m_keychainBadge = nullptr;
    bool m_lockedShown = false;
    bool m_built = false;
};
