#pragma once

// The shared in-window alert: what is to be shown (an AppErrors case, free texts or an error object) and the alert
// content built from it. Views present while activeError is set and reset the presenter when it is dismissed.
#include "core/common/AppErrors.h"
#include "core/common/PlatformError.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class NativeAlert : public QObject
{
    Q_OBJECT

public:
    struct Button
    {
        enum class buttonType { default_, cancel, destructive };

        Button(QString label = QStringLiteral("OK"), std::function<void()> action = {},
               buttonType type = buttonType::default_);
        Button(QString label, buttonType type, std::function<void()> action = {});

        static Button makeDefault(QString label, std::function<void()> action = {});
        static Button makeCancel(QString label, std::function<void()> action = {});
        static Button makeDestructive(QString label, std::function<void()> action = {});

        QString label;
        std::function<void()> action; // empty: none
        buttonType type;
    };

    // One button of the built alert. `standard` marks the platform's own dismiss ("OK") or cancel ("Cancel")
    // button, which carries no action of ours.
    struct AlertButton
    {
        QString label;
        Button::buttonType type;
        std::function<void()> action;
        bool standard = false;
    };

    struct Alert
    {
        QString title;
        std::optional<QString> message;
        QList<AlertButton> buttons;
    };

    static NativeAlert& shared();
    explicit NativeAlert(QObject* parent = nullptr);

    [[nodiscard]] std::optional<AppErrors> activeError() const { return m_activeError; }
    void setActiveError(std::optional<AppErrors> error);
    // True while an alert is set; writing false dismisses it (reset), writing true does nothing.
    [[nodiscard]] bool isPresented() const { return m_activeError.has_value(); }
    void setIsPresented(bool presented);

    int wrapAtChar = 40;
    QString title;
    QString text;
    QString explain;
    bool manualButtons = false;
    bool isNSError = false;
    std::optional<Button> primaryButton;
    std::optional<Button> secondaryButton;

    void reset();
    // None of the show operations resets first: what an earlier alert left stays until the dismissal.
    void show(AppErrors error);
    void show(AppErrors error, Button primary);
    void show(AppErrors error, Button primary, std::optional<Button> secondary);
    void showManual(const QString& title, const QString& text, const QString& explain, std::optional<Button> primary,
                    std::optional<Button> secondary);
    void show(AppErrors error, const QString& buttonLabel, std::function<void()> action = {});
    // Sets only the primary button; the secondary keeps its value.
    void showManual(const QString& title, const QString& text, const QString& explain, std::optional<Button> primary);
    void show(const PlatformError& nsError);

    [[nodiscard]] Alert alert() const;
    // The alert as alert() builds it, for a presenter that shows it now; the texts and buttons it was built from are
    // cleared, so an alert shown while this one is up starts clean. activeError stays until the dismissal.
    [[nodiscard]] Alert takeAlert();

Q_SIGNALS:
    void activeErrorChanged();

private:
    void clearContent();

    std::optional<AppErrors> m_activeError;
};
