#pragma once

// Modal alerts with ordered buttons, each with its own action, an optional small explanation and an optional
// suppression checkbox ("do not ask again") whose action runs before the button's:
//
//     MacAlert& alerts = MacAlert::shared();              // or your own instance, given to you by your owner
//     alerts.showConfirm(tr("Delete Token?"), tr("This cannot be undone."), [this] { remove(); });
//     alerts.showCustom(tr("Title"), tr("Message"), QString(),
//                       QList<MacAlert::Button>{{tr("Delete"), [this] { remove(); }}});   // + "Cancel"
//     alerts.showError(AppErrors::DuplicateToken);
//
// The alert goes to the active window, else the visible main window, else any visible window, else it stands on
// its own; it is never dropped. Every show starts from a clean presenter. Texts are shown as given: the dialog wraps
// them at its width. Tests give an instance a PendingAlertPresenter and answer in code.
#include "core/common/AppErrors.h"
#include "core/common/PlatformError.h"
#include "framework/ui/AlertContent.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class AlertPresenter;
class QWidget;

class MacAlert
{
public:
    struct Button
    {
        std::optional<QString> label;
        std::function<void()> action; // empty: the button only closes the alert
    };
    using Style = AlertContent::Style;
    using ParentFinder = std::function<QWidget*()>;

    // The application's instance: real dialogs, parented by the rule above.
    static MacAlert& shared();
    explicit MacAlert(std::shared_ptr<AlertPresenter> presenter, ParentFinder parentFinder = {});
    ~MacAlert();
    Q_DISABLE_COPY_MOVE(MacAlert)

    QString title;
    QString message;
    QString explain;
    Style style = Style::warning;
    bool showsSuppressionButton = false;
    std::optional<Button> suppressionButton;
    QList<Button> buttons;
    // See AlertContent::withdrawnWith.
    QPointer<QObject> withdrawnWith;

    // Clears everything.
    void reset();
    void showError(AppErrors error, const QList<Button>& buttons = {}, std::optional<Button> suppression = {});
    // One button that is not "Cancel" gets a "Cancel" beside it.
    void showCustom(const QString& title, const QString& message, const QString& explain,
                    const QList<Button>& buttons = {}, std::optional<Button> suppression = {},
                    QObject* withdrawnWith = nullptr);
    // "OK" runs `action`, "Cancel" nothing.
    void showConfirm(const QString& title, const QString& message, std::function<void()> action = {});
    void showNSError(const PlatformError& error);
    // Shows the checkbox at the next present(); does not present.
    void setSuppressionButton(std::optional<QString> label, std::function<void()> action = {});
    void present();

    // The content present() would show now.
    [[nodiscard]] AlertContent content() const;

private:
    void handleResponse(const AlertAnswer& answer, const QList<Button>& shownButtons,
                        const std::optional<Button>& shownSuppression, bool suppressionShown);

    std::shared_ptr<AlertPresenter> m_presenter;
    ParentFinder m_parentFinder;
    quint64 m_generation = 0;
};
