#include "framework/ui/NativeAlertHost.h"

#include "core/common/NativeAlert.h"
#include "framework/ui/AlertParent.h"
#include "framework/ui/DialogAlertPresenter.h"
#include "framework/ui/WindowCentring.h"

#include <QApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

AlertContent::Role roleOf(NativeAlert::Button::buttonType type)
{
    switch (type) {
    case NativeAlert::Button::buttonType::cancel:
        return AlertContent::Role::cancel;
    case NativeAlert::Button::buttonType::destructive:
        return AlertContent::Role::destructive;
    case NativeAlert::Button::buttonType::default_:
        break;
    }
    return AlertContent::Role::normal;
}

} // namespace

NativeAlertHost::NativeAlertHost(NativeAlert& model, QWidget* host, std::shared_ptr<AlertPresenter> presenter)
    : QObject(host), m_model(model), m_host(host),
      m_presenter(presenter ? std::move(presenter) : std::make_shared<DialogAlertPresenter>())
{
    connect(&m_model, &NativeAlert::activeErrorChanged, this, &NativeAlertHost::activeErrorChanged);
    if (m_model.isPresented())
        activeErrorChanged();
}

void NativeAlertHost::activeErrorChanged()
{
    if (!m_model.isPresented())
        return;
    // Taken off the model at once: a later show fills it afresh instead of overwriting what is on screen.
    const NativeAlert::Alert alert = m_model.takeAlert();
    if (m_showing)
        m_waiting.append(alert);
    else
        present(alert);
}

void NativeAlertHost::present(const NativeAlert::Alert& alert, bool retried)
{
    AlertContent content;
    content.title = alert.title;
    content.message = alert.message.value_or(QString());
    content.style = AlertContent::Style::warning;
    for (const NativeAlert::AlertButton& button : alert.buttons) {
        QString label = button.label;
        if (button.standard && label.isEmpty())
            label = button.type == NativeAlert::Button::buttonType::cancel ? u"Cancel"_s : u"OK"_s;
        content.buttons << AlertContent::Button{label, roleOf(button.type)};
    }
    if (content.buttons.isEmpty())
        content.buttons << AlertContent::Button{u"OK"_s, AlertContent::Role::normal};

    m_showing = true;
    QWidget* parent = nullptr;
    if (m_host && m_host->window()->isVisible())
        parent = m_host->window();
    else
        parent = applicationAlertParent();

    // An alert raised while the main window is being built, as a start-up load's is, comes before the window
    // shows; standing on its own it would be buried by it. A turn later the window is up to carry it.
    if (!parent && !retried) {
        QMetaObject::invokeMethod(
            this, [this, alert] { present(alert, true); }, Qt::QueuedConnection);
        return;
    }
    // Centred on the window just shown, so it waits until the window manager has put the window in place.
    if (parent && retried) {
        QPointer<QWidget> carrier(parent);
        WindowCentring::whenOnScreen(*parent, this, [this, carrier, content, alert] {
            // A window closed before it came up leaves the alert to stand on its own, never unseen.
            show(content, carrier && carrier->isVisible() ? carrier.data() : applicationAlertParent(), alert);
        });
        return;
    }
    show(content, parent, alert);
}

void NativeAlertHost::show(const AlertContent& content, QWidget* parent, const NativeAlert::Alert& alert)
{
    QPointer<NativeAlertHost> self(this);
    m_presenter->present(content, parent, [self, alert](AlertAnswer answer) {
        if (self)
            self->dismissed(alert, answer.button);
    });
}

void NativeAlertHost::dismissed(const NativeAlert::Alert& alert, int button)
{
    // Dismissed first, so an action may show the next alert; it queues behind those already waiting.
    if (m_waiting.isEmpty()) {
        m_showing = false;
        m_model.setIsPresented(false);
    }
    QPointer<NativeAlertHost> self(this);
    if (button >= 0 && button < alert.buttons.size() && alert.buttons.at(button).action)
        alert.buttons.at(button).action();
    if (self && m_showing && !m_waiting.isEmpty())
        present(m_waiting.takeFirst());
}
