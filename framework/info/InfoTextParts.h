#pragma once

// Short constructors for the blocks of the page texts; only the text files use them.
#include "framework/info/InfoPage.h"

#include <QCoreApplication>

namespace InfoTextParts {

inline QString tr(const char* text)
{
    return QCoreApplication::translate("InfoTexts", text);
}

// Any block; the named constructors below cover the usual ones.
inline InfoBlock block(InfoBlock::Kind kind, const QString& symbol, const QString& s, const QString& detail = {},
                       const QString& caption = {}, const InfoTarget& target = {})
{
    InfoBlock b;
    b.kind = kind;
    b.symbol = symbol;
    b.text = s;
    b.detail = detail;
    b.caption = caption;
    b.target = target;
    return b;
}

inline InfoPage page(const QString& name, const QString& symbol, const QString& title, const QString& subtitle = {})
{
    InfoPage p;
    p.name = name;
    p.symbol = symbol;
    p.title = title;
    p.subtitle = subtitle;
    return p;
}
// A page in the FAQ sub-page frame, under the "Back to FAQ" row.
inline InfoPage faqPage(const QString& name, const QString& symbol, const QString& title)
{
    InfoPage p = page(name, symbol, title);
    p.frame = InfoPage::Frame::faq;
    p.backToFaq = true;
    return p;
}

inline InfoBlock text(const QString& s)
{
    return block(InfoBlock::Kind::text, {}, s);
}
inline InfoBlock strong(const QString& s)
{
    return block(InfoBlock::Kind::strong, {}, s);
}
inline InfoBlock heading(const QString& s, const QString& detail = {})
{
    return block(InfoBlock::Kind::heading, {}, s, detail);
}
inline InfoBlock note(const QString& s)
{
    return block(InfoBlock::Kind::note, {}, s);
}
inline InfoBlock divider()
{
    return block(InfoBlock::Kind::divider, {}, {});
}
// An information line; an empty symbol leaves the image column empty.
inline InfoBlock line(const QString& symbol, const QString& s, int imageSize = 18)
{
    InfoBlock b = block(InfoBlock::Kind::line, symbol, s);
    b.imageSize = imageSize;
    return b;
}
// An information line with a link under its paragraph.
inline InfoBlock lineWithLink(const QString& symbol, const QString& s, const QString& label, const QString& caption,
                              const InfoTarget& target)
{
    return block(InfoBlock::Kind::line, symbol, s, label, caption, target);
}
// An information line whose image column shows `number` as text.
inline InfoBlock bulletLine(const QString& number, const QString& s)
{
    InfoBlock b = block(InfoBlock::Kind::line, number, s);
    b.bullet = true;
    return b;
}
inline InfoBlock numbered(const QString& number, const QString& s)
{
    return block(InfoBlock::Kind::numbered, number, s);
}
inline InfoBlock topic(const QString& symbol, const QString& title, const QString& subtitle, const QString& page)
{
    return block(InfoBlock::Kind::topic, symbol, title, subtitle, {}, InfoTarget::page(page));
}
inline InfoBlock link(const QString& label, const QString& caption, const InfoTarget& target)
{
    return block(InfoBlock::Kind::link, {}, label, {}, caption, target);
}
inline InfoBlock button(const QString& symbol, const QString& caption, const InfoTarget& target)
{
    return block(InfoBlock::Kind::button, symbol, {}, {}, caption, target);
}

} // namespace InfoTextParts
