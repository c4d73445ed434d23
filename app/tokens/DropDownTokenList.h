#pragma once

// The drop-down window's token content: its countdown bar while the shell shows it, over the shared list in the
// drop-down's tiles (compact with "toolbarSmallTokens"). While the list is empty an injected view (the welcome page)
// takes its place; it is built when the list empties and dropped when tokens come.
#include "app/tokens/TokenViewServices.h"

#include <QWidget>
#include <functional>

class CountdownBar;
class QStackedLayout;
class TokenListView;

class DropDownTokenList : public QWidget
{
    Q_OBJECT

public:
    using EmptyView = std::function<QWidget*(QWidget* parent)>;

    explicit DropDownTokenList(TokenViewServices services, EmptyView emptyView = {}, QWidget* parent = nullptr);

    [[nodiscard]] TokenListView* list() const { return m_list; }
    [[nodiscard]] CountdownBar* bar() const { return m_bar; }
    // The view shown instead of the list while it is empty; null while tokens are shown.
    [[nodiscard]] QWidget* emptyView() const { return m_emptyView; }

    // The drop-down's countdown bar is on screen (the shell's toolbar progress flag).
    void setProgressShown(bool shown);

private:
    void followList();

    EmptyView m_makeEmptyView;
    QStackedLayout* m_stack;
    QWidget* m_tokens;
    CountdownBar* m_bar;
    TokenListView* m_list;
    QWidget* m_emptyView = nullptr;
    QWidget* m_emptyArea = nullptr; // the scroll area holding it
    bool m_followPending = false;
};
