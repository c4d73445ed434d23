#include "framework/ui/Elide.h"

#include <QFontMetricsF>
#include <QList>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <cmath>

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

} // namespace

namespace Elide {

QString framed(const QString& frame, const QString& name, qreal width, const Measure& measure)
{
    const QString whole = frame.arg(name);
    if (measure(whole) <= width)
        return whole;
    // The widths grow with every character kept: the longest cut that fits is found by halving.
    const QList<qsizetype> ends = characterEnds(name);
    qsizetype fitting = 0; // how many characters of the name fit before the "…"
    qsizetype low = 1;
    qsizetype high = ends.size() - 1; // the whole name did not fit
    while (low <= high) {
        const qsizetype middle = low + (high - low) / 2;
        if (measure(frame.arg(shortened(name, ends[middle - 1]))) <= width) {
            fitting = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return frame.arg(shortened(name, fitting > 0 ? ends[fitting - 1] : 0));
}

QString text(const QString& text, qreal width, const Measure& measure)
{
    return framed(QStringLiteral("%1"), text, width, measure);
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
