#pragma once

// The tokens page: the token list with the countdown bar above it, or the welcome page while there is no token.
// The list and the bar are parts registered by the token views.
#include "app/navigation/PageContext.h"
#include "app/navigation/TokenPageProgress.h"

#include <QPointer>
#include <QWidget>

class PageRegistry;
class QVBoxLayout;

class TokenPage : public QWidget
{
    Q_OBJECT

public:
    TokenPage(const PageContext& context, const PageRegistry& registry, QWidget* parent = nullptr);
    ~TokenPage() override;

    [[nodiscard]] bool showsWelcome() const { return m_showsWelcome; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void listChanged();
    void rebuild();
    [[nodiscard]] bool hasTokens() const;

    PageContext m_context;
    const PageRegistry& m_registry;
    TokenPageProgress m_progress;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
    bool m_showsWelcome = false;
    bool m_hadTokens = false;
};
