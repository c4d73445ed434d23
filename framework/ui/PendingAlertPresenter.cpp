/*
 * Records every alert presented and queues it with its callback; answer() settles the queue oldest
 * first, one alert per call.
 */
#include "framework/ui/PendingAlertPresenter.h"

void PendingAlertPresenter::present(const AlertContent& content, QWidget* parent, std::function<void(AlertAnswer)> done)
{
    m_presented << content;
    // hadParent keeps whether a parent was given, since the QPointer alone turns null once that
    // widget is destroyed.
    m_pending << Pending{content, parent, parent != nullptr, std::move(done)};
}

bool PendingAlertPresenter::answer(int button, bool suppressionChecked)
{
    if (m_pending.isEmpty())
        return false;
    // Taken out first: the answer may present the next alert.
    Pending pending = m_pending.takeFirst();
    pending.done(AlertAnswer{button, suppressionChecked});
    return true;
}
