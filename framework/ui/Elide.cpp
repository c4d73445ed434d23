#include "framework/ui/Elide.h"

#include <QFontMetricsF>
#include <QList>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <cmath>
#include <optional>

namespace {

// Where `name` may be cut: after each whole character, the end of the name last.
QList<qsizetype> characterEnds(const QString& name)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    while (finder.toNextBoundary() > 0)
        ends.append(finder.position());
    return ends;
}

QString shortened(const QString& name, qsizetype end)
{
    QString kept = name.left(end);
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    return kept + QChar(Elide::ellipsis);
}

// `place`d around the most of `name`'s leading characters, followed by "…", that fits `width`; at least one character.
// Nothing when not even one fits.
std::optional<QString> longestCut(const QString& name, const std::function<QString(const QString&)>& place, qreal width,
                                  const Elide::Measure& measure)
{
    // The widths grow with every character kept: the longest cut that fits is found by halving.
    const QList<qsizetype> ends = characterEnds(name);
    qsizetype fitting = 0; // how many characters of the name fit before the "…"
    qsizetype low = 1;
    qsizetype high = ends.size() - 1; // a cut keeps less than the whole name
    while (low <= high) {
        const qsizetype middle = low + (high - low) / 2;
        if (measure(place(shortened(name, ends[middle - 1]))) <= width) {
            fitting = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    if (fitting == 0)
        return std::nullopt;
    return place(shortened(name, ends[fitting - 1]));
}

// `name` at its first character, cut after it when there is more.
QString initial(const QString& name)
{
    const QList<qsizetype> ends = characterEnds(name);
    return ends.size() > 1 ? shortened(name, ends.first()) : name;
}

} // namespace

namespace Elide {

QString framed(const QString& frame, const QString& name, qreal width, const Measure& measure)
{
    const auto place = [&frame](const QString& kept) { return frame.arg(kept); };
    const QString whole = place(name);
    if (measure(whole) <= width)
        return whole;
    return longestCut(name, place, width, measure).value_or(place(QString(QChar(ellipsis))));
}

QString text(const QString& text, qreal width, const Measure& measure)
{
    return framed(QStringLiteral("%1"), text, width, measure);
}

QString pair(const QString& frame, const QString& first, const QString& second, qreal width, const Measure& measure)
{
    const QString whole = frame.arg(first, second);
    if (measure(whole) <= width)
        return whole;
    const auto withSecond = [&frame, &second](const QString& kept) { return frame.arg(kept, second); };
    if (std::optional<QString> cut = longestCut(first, withSecond, width, measure))
        return *cut;
    const QString least = initial(first);
    const auto withFirst = [&frame, &least](const QString& kept) { return frame.arg(least, kept); };
    if (measure(withFirst(second)) <= width)
        return withFirst(second);
    return longestCut(second, withFirst, width, measure).value_or(withFirst(QString(QChar(ellipsis))));
}

QString leastPair(const QString& frame, const QString& first)
{
    return frame.arg(initial(first), QString(QChar(ellipsis)));
}

QStringList lines(const QString& text, const QFont& font, qreal width, int most)
{
    if (most < 1 || text.isEmpty())
        return {};
    QString flat = text;
    flat.replace(u'\n', u' ');
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList shown;
    qsizetype rest = -1; // where the text that needs more lines starts
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown.size() == most) {
            rest = layout.lineAt(most - 1).textStart();
            break;
        }
        shown << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (rest >= 0)
        shown.last() = Elide::text(flat.mid(rest).trimmed(), width, measure(QFontMetricsF(font)));
    return shown;
}

Measure measure(const QFontMetricsF& metrics)
{
    // Whole pixels, as the text is laid out: a fraction over the width would be cut.
    return [metrics](const QString& text) { return std::ceil(metrics.horizontalAdvance(text)); };
}

} // namespace Elide
