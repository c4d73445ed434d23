#include "app/tokens/TokenSearch.h"

#include "core/common/StringExt.h"
#include "core/storage/TokenUIModel.h"
#include "platform/dispatch/Clock.h"

TokenSearch::TokenSearch(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

QString TokenSearch::searchText(const QString& issuer, const QString& username)
{
    return (StringExt::removingWhitespace(issuer) + u' ' + StringExt::removingWhitespace(username)).toLower();
}

void TokenSearch::rebuild(const TokenUIModel& list)
{
    if (list.tokensLoaded() <= 0)
        return;
    m_tokenIDs.clear();
    m_tokenBuffer.clear();
    // The published order is the list order; rows that name no token have nothing to find.
    for (const QUuid& id : list.tokenListIds()) {
        const TokenModelPtr token = list.tokenList().value(id);
        if (!token)
            continue;
        m_tokenIDs.append(id);
        m_tokenBuffer.insert(id, searchText(token->Issuer, token->Username));
    }
}

std::optional<QUuid> TokenSearch::handleKey(const QString& chars)
{
    QString kept;
    for (const QChar c : chars) {
        // Control and private-use characters (arrow and function keys carry them) are nothing a name holds.
        const QChar::Category category = c.category();
        if (c.isSpace() || category == QChar::Other_Control || category == QChar::Other_PrivateUse ||
            category == QChar::Other_Format || category == QChar::Other_NotAssigned)
            continue;
        kept.append(c);
    }
    m_searchBuffer.append(kept.toLower());
    if (m_searchBuffer.isEmpty())
        return std::nullopt;
    // Every kept keystroke restarts the expiry, a single character as much as longer input.
    armClear();
    if (m_searchBuffer.size() < 2)
        return std::nullopt;
    for (const QUuid& id : std::as_const(m_tokenIDs))
        if (m_tokenBuffer.value(id).contains(m_searchBuffer))
            return id;
    return std::nullopt;
}

void TokenSearch::armClear()
{
    const quint64 generation = ++m_clearGeneration;
    m_clock.after(clearDelay, this, [this, generation] {
        if (generation == m_clearGeneration)
            m_searchBuffer.clear();
    });
}
