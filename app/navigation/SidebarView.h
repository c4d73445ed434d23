#pragma once

// The main window's first column: the product name with the cloud-off and no-network symbols, the page rows, and
// the start-up sheets (first-run choice, conversion of old items), which it presents on its window when due. It
// also watches the token list, repairing the selection or opening the welcome page after a load.
#include "app/navigation/PageContext.h"
#include "app/navigation/SheetSelector.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

class QToolButton;
class TokenListWatch;

class SidebarView : public QWidget
{
    Q_OBJECT

public:
    // Builds the conversion sheet; without one the conversion is never offered.
    using SheetFactory = std::function<QDialog*(const PageContext& context, QWidget* parent)>;

    explicit SidebarView(const PageContext& context, SheetFactory migrationSheet = {}, QWidget* parent = nullptr);
    ~SidebarView() override;

    [[nodiscard]] QDialog* presentedSheet() const { return m_sheet; }
    // Shows or hides the two status symbols from the preference and the network state.
    void refreshHeader();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void decideStartSheet();
    void presentSheet();
    void showCloudOffAlert();
    void showNoNetworkAlert();

    PageContext m_context;
    SheetFactory m_migrationSheet;
    TokenListWatch* m_listWatch = nullptr;
    QToolButton* m_cloudOff;
    QToolButton* m_noNetwork;
    QPointer<QDialog> m_sheet;
    bool m_appeared = false;
    bool m_waitingForWindow = false;
};
