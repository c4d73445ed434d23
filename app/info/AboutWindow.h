#pragma once

// The About window: logo and name, version and build, this installation's device name and id (a second click copies
// the id), the standards Orvane implements, the libraries it stands on, and a way to its legal pages. Built once and
// kept, so the id line's click count survives closing and reopening; Escape closes it.
#include "app/info/InstallationIdClicks.h"
#include "framework/info/InfoSettings.h"

#include <QWidget>
#include <functional>

class AboutBackdrop;
class NoInteractionButton;
class QLabel;

class AboutWindow : public QWidget
{
    Q_OBJECT

public:
    struct Dependencies
    {
        InfoSettings settings = InfoSettings::current();
        std::function<QString()> deviceName;     // the "displayName" preference
        std::function<QString()> installationId; // appUUID()
        std::function<void(const QString&)> copy = copyToClipboard;
        std::function<void(const QUrl&)> openUrl;
        // Brings up the main window on a page (the maker button leads to the legal pages).
        std::function<void(const QString& page)> openInMainWindow;
        // Called when Escape closes the window, so the main window's page takes its keys back.
        std::function<void()> restoreMainWindowKeys;

        // Clears the clipboard and puts `text` on it as plain text.
        static void copyToClipboard(const QString& text);
    };

    explicit AboutWindow(Dependencies dependencies, QWidget* parent = nullptr);

    // What the shell calls to build the window once, hidden.
    static AboutWindow* create(Dependencies dependencies);
    // Brings the window forward, with the device name of this moment.
    void present();

    [[nodiscard]] const InstallationIdClicks& idClicks() const { return m_clicks; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void idLineClicked();
    void refreshIdLine();

    Dependencies m_deps;
    InstallationIdClicks m_clicks;
    NoInteractionButton* m_idLine = nullptr;
    QLabel* m_idText = nullptr;
    AboutBackdrop* m_idBackdrop = nullptr;
    AboutBackdrop* m_makerBackdrop = nullptr;
};
