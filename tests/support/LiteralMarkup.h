#pragma once

// Markup characters that a plain-text label would show as typed: emphasis (_x_, *x*, **, __), code (`x`), tags and
// entities (<b>, &amp;), links ([x](y)) and headings (# x). The pieces found in `text`, in order.
#include <QRegularExpression>
#include <QStringList>

inline QStringList literalMarkup(const QString& text)
{
    static const QRegularExpression markup(
        QStringLiteral(R"((?<!\w)_[^_\s](?:[^_]*[^_\s])?_(?!\w))"          // _emphasis_
                       R"(|(?<![\w*])\*[^*\s](?:[^*]*[^*\s])?\*(?![\w*]))" // *emphasis*
                       R"(|\*\*|__|`)"                                     // strong, code
                       R"(|<|&(?:[A-Za-z]+|#[0-9]+);)"                     // tags, entities
                       R"(|\]\()"                                          // [link](address)
                       R"(|^#{1,6} )"),                                    // # heading
        QRegularExpression::MultilineOption);
    QStringList found;
    for (auto it = markup.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}
