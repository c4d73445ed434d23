#pragma once

// The main window: the lock screen while the application is locked, else the content view (sidebar and pages) that
// the navigation builds; the title names the keychain in use. Closing hides it; its frame is kept across runs.
#include "app/shell/SavedFrame.h"

#include <QMainWindow>
#include <functional>
#include <optional>

struct AppContext;
class ElidedLabel;
class QToolBar;

class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    using ContentFactory = std::function<QWidget*(AppContext& context, QWidget* parent)>;

    static inline const QString geometryKey = QStringLiteral("mainWindowPosition");

    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);

    void setContentFactory(ContentFactory factory);
    void setLockScreenFactory(ContentFactory factory);
    // Builds the lock screen or the content again when the lock decision changed.
    void updateContent();
    [[nodiscard]] bool lockScreenShown() const { return m_lockedShown; }
    // The heading of the page on show, beside the window's title; none while locked.
    void setSubtitle(const QString& subtitle);
    [[nodiscard]] QString subtitle() const;

    void saveFrame();
    void restoreFrame();

Q_SIGNALS:
    void newTokenRequested();
    void preferencesRequested();
    void becameMain();
    void resignedMain();
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildToolbar();
    void updateTitle();
    QWidget* placeholderContent();
    QWidget* lockScreen();
    // Puts the window where the saved frame asks, as far as its screen allows with `frame` around it; true when the
    // screen did not allow it all.
    bool placeSavedFrame(const QMargins& frame);

    AppContext& m_context;
    ContentFactory m_contentFactory;
    ContentFactory m_lockScreenFactory;
    QToolBar* m_toolbar = nullptr;
    ElidedLabel* m_subtitle = nullptr;
    QAction* m_subtitleAction = nullptr;
    bool m_lockedShown = false;
    bool m_built = false;
    // The frame read at the start, until the window has been placed with the window manager's own frame.
    std::optional<SavedFrame> m_savedFrame;
};
