/*
 * Holds a name and its frame and passes them to the Elide rule; whole(), fitted() and least() each
 * pick the plain or the pair form by m_pair.
 */
#include "framework/ui/ElidedName.h"

#include "core/token/TokenName.h"

ElidedName::ElidedName(const QString& name, const QString& frame) : m_frame(frame), m_first(name) {}

ElidedName ElidedName::of(const TokenName& name, const QString& before)
{
    // A token with no detail is a plain framed name, so only its title gives way.
    if (name.detail.isEmpty())
        return ElidedName(name.title, before + QStringLiteral("%1"));
    ElidedName pair(name.title, before + TokenName::labelFrame());
    pair.m_second = name.detail;
    pair.m_pair = true;
    return pair;
}

QString ElidedName::whole() const
{
    return m_pair ? m_frame.arg(m_first, m_second) : m_frame.arg(m_first);
}

QString ElidedName::fitted(qreal width, const Elide::Measure& measure) const
{
    return m_pair ? Elide::pair(m_frame, m_first, m_second, width, measure)
                  : Elide::framed(m_frame, m_first, width, measure);
}

QString ElidedName::least() const
{
    return m_pair ? Elide::leastPair(m_frame, m_first) : m_frame.arg(QString(QChar(Elide::ellipsis)));
}
