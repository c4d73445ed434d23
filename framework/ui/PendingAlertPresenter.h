#pragma once

// A presenter that shows nothing and keeps each alert until it is answered in code: the way tests answer alerts.
//
//     auto presenter = std::make_shared<PendingAlertPresenter>();
//     MacAlert alert(presenter);
//     alert.showConfirm(u"Delete?"_s, u"Sure?"_s, [&] { deleted = true; });
//     presenter->answer(0);                                   // "OK"
#include "framework/ui/AlertPresenter.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class PendingAlertPresenter : public AlertPresenter
{
public:
    struct Pending
    {
        AlertContent content;
        QPointer<QWidget> parent;
        bool hadParent = false;
        std::function<void(AlertAnswer)> done;
    };

    void present(const AlertContent& content, QWidget* parent, std::function<void(AlertAnswer)> done) override;

    [[nodiscard]] qsizetype pendingCount() const { return m_pending.size(); }
    // The oldest unanswered alert; requires pendingCount() > 0.
    [[nodiscard]] const Pending& front() const { return m_pending.front(); }
    // Every alert ever presented, answered or not, oldest first.
    [[nodiscard]] const QList<AlertContent>& presented() const { return m_presented; }

    // Answers the oldest pending alert; false when none is pending.
    bool answer(int button, bool suppressionChecked = false);

private:
    QList<Pending> m_pending;
    QList<AlertContent> m_presented;
};
