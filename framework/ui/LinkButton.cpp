/*
 * Builds a link row of an optional plain-text label followed by a LinkTitle, a KitButton that
 * paints an optional symbol and its title in an accent colour readable on the window, underlined
 * under the pointer. LinkTitle asks for its whole title's width but accepts being squeezed to one
 * ellipsis. shownText elides the title to the present width, and that same text serves both
 * painting and the decision to show the whole title in a tooltip. openingUrl wraps an address in
 * an action that checks it before handing it to the opener.
 */
#include "framework/ui/LinkButton.h"

#include "framework/FrameworkLog.h"
#include "framework/ui/Elide.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/LitColours.h"
#include "framework/ui/Symbols.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QToolTip>

using namespace Qt::StringLiterals;

LinkTitle::LinkTitle(const QString& text, QWidget* parent) : KitButton(parent)
{
    setText(text);
    setObjectName(u"linkButtonTitle"_s);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::attach(this, 3);
    // Hover events repaint on enter and leave, so the underline follows the pointer.
    setAttribute(Qt::WA_Hover);
    // As wide as the title where there is room, narrower where the row has less.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

void LinkTitle::setSymbol(const QString& name)
{
    m_symbol = name;
    // The symbol changes the width hints, so the layout is told as well as the painting.
    updateGeometry();
    update();
}

int LinkTitle::symbolWidth() const
{
    // The symbol is a square as tall as a text line, plus a 4-pixel gap; a font 16 high gives 20.
    return m_symbol.isEmpty() ? 0 : QFontMetrics(font()).height() + 4;
}

QSize LinkTitle::sizeHint() const
{
    const QFontMetrics fm(font());
    return {symbolWidth() + fm.horizontalAdvance(text()) + 4, fm.height() + 2};
}

QSize LinkTitle::minimumSizeHint() const
{
    // Only the width gets a floor: a tight window (About's) may still give a row of links less than its hint.
    const QFontMetrics fm(font());
    // -1 leaves the height without a minimum.
    return {symbolWidth() + fm.horizontalAdvance(QChar(Elide::ellipsis)) + 4, -1};
}

QRect LinkTitle::textRect() const
{
    return rect().adjusted(symbolWidth(), 0, 0, 0);
}

QString LinkTitle::shownText() const
{
    // The underline under the pointer leaves the widths as they are.
    return Elide::text(text(), textRect().width(), Elide::measure(QFontMetricsF(font())));
}

bool LinkTitle::event(QEvent* event)
{
    // A tooltip of the caller's own wins; without one, a cut title shows whole.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString shown = shownText();
        // Only a cut title gets this tooltip; a whole one falls through to the default handling.
        if (shown != text()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
            return true;
        }
    }
    return KitButton::event(event);
}

void LinkTitle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont f = font();
    f.setUnderline(underMouse());
    p.setFont(f);
    // Pressed, the colour moves a shade further from the window.
    const QColor color = LitColours::onWindow(this, isDown());
    p.setPen(color);
    if (!m_symbol.isEmpty()) {
        const int side = QFontMetrics(font()).height();
        const QPixmap symbol = Symbols::pixmap(m_symbol, QSize(side, side), color, devicePixelRatioF());
        // Vertically centred at the left edge, in the title's colour.
        p.drawPixmap(QPoint(0, (height() - side) / 2), symbol);
    }
    p.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

LinkButton::LinkButton(const QString& txt, const QString& buttonText, std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_title(new LinkTitle(buttonText, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (!txt.isEmpty()) {
        auto* label = new QLabel(txt, this);
        // Plain text, so the caller's text is never read as markup.
        label->setTextFormat(Qt::PlainText);
        row->addWidget(label);
    }
    row->addWidget(m_title);
    // The stretch after the title holds the row at the leading edge.
    row->addStretch(1);
    // An empty action leaves the title clickable but doing nothing.
    if (action)
        connect(m_title, &QAbstractButton::clicked, this, std::move(action));
}

LinkButton* LinkButton::openingUrl(const QString& txt, const QString& buttonText, const QString& urlString,
                                   QWidget* parent, UrlOpener opener)
{
    // Without an opener, the desktop's own handler opens the address.
    if (!opener)
        opener = &QDesktopServices::openUrl;
    return new LinkButton(
        txt, buttonText,
        [urlString, opener = std::move(opener)] {
            // Strict mode refuses malformed text, and the scheme check refuses text without one,
            // such as a bare host name.
            const QUrl url(urlString, QUrl::StrictMode);
            if (!url.isValid() || url.scheme().isEmpty()) {
                qCWarning(lcFramework) << "link is no valid address:" << urlString;
                return;
            }
            opener(url);
        },
        parent);
}
