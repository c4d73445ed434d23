#include "app/tokens/DropDownTokenList.h"

#include "app/tokens/CountdownBar.h"
#include "app/tokens/TokenListView.h"
#include "core/storage/TokenUIModel.h"
#include "framework/ui/FittingScrollArea.h"

#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

DropDownTokenList::DropDownTokenList(TokenViewServices services, EmptyView emptyView, QWidget* parent)
    : QWidget(parent), m_makeEmptyView(std::move(emptyView)), m_stack(new QStackedLayout(this)),
      m_tokens(new QWidget(this)), m_bar(new CountdownBar(services, TokenPlace::dropDown, m_tokens)),
      m_list(new TokenListView(services, TokenPlace::dropDown, m_tokens))
{
    setObjectName(QStringLiteral("dropDownTokens"));
    setAccessibleName(tr("Tokens"));
    m_tokens->setObjectName(QStringLiteral("dropDownTokenColumn"));
    auto* column = new QVBoxLayout(m_tokens);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    auto* padded = new QVBoxLayout;
    padded->setContentsMargins(8, 8, 8, 0);
    padded->addWidget(m_list);
    column->addLayout(padded, 1);
    m_bar->setVisible(false);
    m_stack->addWidget(m_tokens);
    // Deciding on the next turn lets a burst of list changes settle before the welcome page comes or goes.
    connect(services.tokenUI, &TokenUIModel::tokenListIdsChanged, this, [this] {
        if (!m_followPending) {
            m_followPending = true;
            QTimer::singleShot(0, this, &DropDownTokenList::followList);
        }
    });
    followList();
}

void DropDownTokenList::setProgressShown(bool shown)
{
    m_bar->setVisible(shown);
}

void DropDownTokenList::followList()
{
    m_followPending = false;
    const bool empty = m_list->services().tokenUI->tokenListIds().isEmpty();
    if (empty && m_makeEmptyView && !m_emptyView) {
        // A screen too low for the whole view leaves the drop-down lower: the view then scrolls in it, whole.
        auto* area = new FittingScrollArea(this);
        area->setObjectName(QStringLiteral("dropDownEmptyScroll"));
        m_emptyView = m_makeEmptyView(area);
        if (m_emptyView) {
            area->setWidget(m_emptyView);
            // The area fills the view with the window colour; the drop-down's own background shows instead.
            m_emptyView->setAutoFillBackground(false);
            m_emptyArea = area;
            m_stack->addWidget(area);
            m_stack->setCurrentWidget(area);
        } else {
            delete area;
        }
    } else if (!empty && m_emptyView) {
        m_stack->setCurrentWidget(m_tokens);
        m_stack->removeWidget(m_emptyArea);
        m_emptyArea->deleteLater();
        m_emptyArea = nullptr;
        m_emptyView = nullptr;
    }
    // The keyboard goes to what is shown: the list hidden behind the empty view would be a stop that shows nothing.
    setFocusProxy(m_emptyView ? nullptr : m_list);
}
