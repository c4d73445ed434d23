#pragma once

// How a name that does not fit its width is cut, wherever a name is shown: after whole characters (never inside a
// surrogate pair or between a letter and its accents or an emoji's parts), with "…" in place of the rest, and the
// frame around the name ("Edit '%1'", "(%1)") kept whole so its closing quote or bracket still shows.
#include <QString>
#include <QStringList>
#include <functional>

class QFont;
class QFontMetricsF;

namespace Elide {

// The width a text takes on screen.
using Measure = std::function<qreal(const QString&)>;

inline constexpr char16_t ellipsis = u'\u2026';

// `frame` with its "%1" taken by `name`, by as many of `name`'s leading characters as fit in `width` followed by
// "…", or by "…" alone when none fit. Blanks before the "…" are dropped: "Very Long…", not "Very Long …".
[[nodiscard]] QString framed(const QString& frame, const QString& name, qreal width, const Measure& measure);
// `text` alone, without a frame.
[[nodiscard]] QString text(const QString& text, qreal width, const Measure& measure);
// `frame` with "%1" taken by `first` and "%2" by `second`, as a token's "Issuer (account)": where the whole does not
// fit, `first` gives way and `second` stays whole, so names that share a long beginning still read apart by their
// second parts. Only where `second` does not fit beside the first character of `first` is it cut too.
[[nodiscard]] QString pair(const QString& frame, const QString& first, const QString& second, qreal width,
                           const Measure& measure);
// The narrowest pair() cuts to.
[[nodiscard]] QString leastPair(const QString& frame, const QString& first);
// `text` wrapped `width` wide in `font` onto at most `most` lines, broken at blanks where a word fits its line; when it
// needs more, the last line takes the rest cut as text() cuts it.
[[nodiscard]] QStringList lines(const QString& text, const QFont& font, qreal width, int most);
// Widths as `metrics` draws them.
[[nodiscard]] Measure measure(const QFontMetricsF& metrics);

} // namespace Elide
