#pragma once

// Shows the in-window alerts: whenever the NativeAlert sets its activeError, the alert it builds is presented on the
// host window, or, without a visible host, on the active window or on its own (AlertParent); the chosen button runs
// its action. Alerts shown while one is up wait their turn, one after another; the presenter is reset when the last
// is dismissed.
//
//     NativeAlertHost host(NativeAlert::shared(), nullptr);                          // real dialogs, any window
//     new NativeAlertHost(alertModel, window, std::make_shared<PendingAlertPresenter>());   // tests
#include "core/common/NativeAlert.h"
#include "framework/ui/AlertContent.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class AlertPresenter;
class QWidget;

class NativeAlertHost : public QObject
{
    Q_OBJECT

public:
    // Lives as a child of `host`; without one, its owner keeps it.
    NativeAlertHost(NativeAlert& model, QWidget* host, std::shared_ptr<AlertPresenter> presenter = {});

    [[nodiscard]] bool isShowing() const { return m_showing; }
    // Alerts waiting behind the one on screen.
    [[nodiscard]] qsizetype waiting() const { return m_waiting.size(); }

private:
    void activeErrorChanged();
    // `retried`: the second look for a window to carry it, after the first found none.
    void present(const NativeAlert::Alert& alert, bool retried = false);
    void show(const AlertContent& content, QWidget* parent, const NativeAlert::Alert& alert);
    void dismissed(const NativeAlert::Alert& alert, int button);

    NativeAlert& m_model;
    QPointer<QWidget> m_host;
    std::shared_ptr<AlertPresenter> m_presenter;
    QList<NativeAlert::Alert> m_waiting;
    bool m_showing = false;
};
