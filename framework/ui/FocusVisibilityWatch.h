#pragma once

// The application's one FocusVisibility, fed with every press, drop and focus change the application sees; the focus
// ring follows it.
#include "framework/ui/FocusVisibility.h"

#include <QObject>

class QKeyEvent;

class FocusVisibilityWatch : public QObject
{
    Q_OBJECT

public:
    // Made on first use, for the rest of the application's life.
    static FocusVisibilityWatch& shared();

    [[nodiscard]] bool shown() const { return m_rule.shown(); }

    // A filter that answers a key before this watch sees it (application filters run newest first) reports it here:
    // the key is keyboard use all the same.
    void keyAnswered(const QKeyEvent& key);
    // A command given by key outside the application, as the desktop-wide shortcut is.
    void shortcutUsed() { m_rule.shortcutUsed(); }

Q_SIGNALS:
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusVisibilityWatch(QObject* parent);

    FocusVisibility m_rule;
};
