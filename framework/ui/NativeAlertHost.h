#pragma once

// Shows a window's in-window alerts: whenever the NativeAlert sets its activeError, the alert built by
// NativeAlert::alert() is presented on the host window (or, when that is hidden, where MacAlert would put it); the
// chosen button runs its action, then the presenter is reset.
//
//     new NativeAlertHost(NativeAlert::shared(), mainWindow);                        // real dialogs
//     new NativeAlertHost(alertModel, window, std::make_shared<PendingAlertPresenter>());   // tests
#include <QObject>
#include <QPointer>
#include <memory>

class AlertPresenter;
class NativeAlert;
class QWidget;

class NativeAlertHost : public QObject
{
    Q_OBJECT

public:
    // Lives as a child of `host`.
    NativeAlertHost(NativeAlert& model, QWidget* host, std::shared_ptr<AlertPresenter> presenter = {});

    [[nodiscard]] bool isShowing() const { return m_showing; }

private:
    void activeErrorChanged();

    NativeAlert& m_model;
    QPointer<QWidget> m_host;
    std::shared_ptr<AlertPresenter> m_presenter;
    bool m_showing = false;
};
