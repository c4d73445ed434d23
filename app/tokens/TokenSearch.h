#pragma once

// Type-to-select: typed characters collect in a short-lived buffer; from two characters on, the first token in list
// order whose issuer and account name contain it is chosen.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

class Clock;
class TokenUIModel;

class TokenSearch : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TokenSearch)

public:
    static constexpr double clearDelay = 0.6;

    TokenSearch(Clock& clock, QObject* parent = nullptr);

    // The searchable text of a token: issuer and account name without whitespace, one blank between, lower case.
    [[nodiscard]] static QString searchText(const QString& issuer, const QString& username);

    // Refills the index from the list in list order; an unloaded or empty list leaves it as it was.
    void rebuild(const TokenUIModel& list);
    // Characters of one key press; the token to select, if any.
    std::optional<QUuid> handleKey(const QString& chars);

    [[nodiscard]] QString searchBuffer() const { return m_searchBuffer; }

private:
    void armClear();

    Clock& m_clock;
    QHash<QUuid, QString> m_tokenBuffer;
    QList<QUuid> m_tokenIDs;
    QString m_searchBuffer;
    quint64 m_clearGeneration = 0;
};
