#pragma once

// One block of an information page: what it shows and, for links and buttons, where it leads.
#include <QString>

// Where a link or button leads: another page of the main window (by its sidebar case name), an outside address, or
// the About window.
struct InfoTarget
{
    enum class Kind { none, page, url, aboutWindow };
    Kind kind = Kind::none;
    QString value{};

    static InfoTarget page(const QString& name) { return {Kind::page, name}; }
    static InfoTarget url(const QString& address) { return {Kind::url, address}; }
    static InfoTarget aboutWindow() { return {Kind::aboutWindow, {}}; }
    [[nodiscard]] bool isNone() const { return kind == Kind::none; }
    bool operator==(const InfoTarget&) const = default;
};

struct InfoBlock
{
    enum class Kind {
        text,     // a paragraph in the page's body font
        strong,   // a bold paragraph
        heading,  // a semibold heading
        note,     // a paragraph in the secondary colour (quotes, footnotes, the "*" marks)
        divider,  // a hairline across the page
        line,     // a symbol column (or, with `bullet`, `symbol` as text) and a paragraph; `caption` adds a link below
        numbered, // a narrow numbered column ("1.)") and a short text
        topic,    // a full-width two-line row (symbol, `text`, `detail`) that opens `target`
        link,     // the label `text` followed by an accent-coloured button `caption` that opens `target`
        button,   // a centred main button `caption` with the symbol `symbol`, opening `target`
        status,   // the cloud account status box; `text` is its first line
        version,  // a changelog version heading
        change,   // a changelog line: the symbol of its kind (`symbol`), title `text`, explanation `detail`
        licence,  // the full licence text
    };

    Kind kind = Kind::text;
    QString symbol{};
    QString text{};
    QString detail{};
    QString caption{};
    InfoTarget target{};
    int imageSize = 18;
    bool bullet = false;
    int indent = 0; // extra left inset in points

    [[nodiscard]] bool opens() const { return !target.isNone(); }
};
