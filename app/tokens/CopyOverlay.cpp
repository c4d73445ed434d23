/*
 * Shows a fixed 160 by 140 box over the token list whenever the list's copied-issuer text changes,
 * and clears that text after showSeconds. follow turns the text into a Look through lookFor, fills
 * the symbol and labels from it and colours them; paintEvent draws the backdrop and, for a refused
 * copy, the prohibition sign. A generation counter ties each clearing to the showing that started
 * it.
 */
#include "app/tokens/CopyOverlay.h"

#include "app/tokens/TokenViewServices.h"
#include "core/storage/TokenUIModel.h"
#include "framework/ui/ElidedLabel.h"
#include "framework/ui/Palette.h"
#include "framework/ui/PaletteFollower.h"
#include "platform/dispatch/Clock.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

namespace {

// A clipboard with an arrow up out of it, drawn in the text colour of its palette.
class ClipboardSymbol : public QWidget
{
public:
    explicit ClipboardSymbol(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("copyOverlaySymbol"));
        setFixedSize(34, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette().color(QPalette::WindowText), 3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // At width 34 the board spans x 2 to 32; the clip starts at y 1.5, so with half the
        // 3-pixel pen it just reaches the top edge.
        const QRectF board(width() / 2.0 - 15, 4.5, 30, 38);
        painter.drawRoundedRect(board, 4, 4);
        painter.drawRoundedRect(QRectF(board.center().x() - 8, board.top() - 3, 16, 8), 2, 2);
        const qreal x = board.center().x();
        // The shaft runs from 8 above the board's bottom up to 12 below its top, where both head
        // strokes, from 18 below the top, meet it.
        painter.drawLine(QPointF(x, board.bottom() - 8), QPointF(x, board.top() + 12));
        painter.drawLine(QPointF(x - 6, board.top() + 18), QPointF(x, board.top() + 12));
        painter.drawLine(QPointF(x + 6, board.top() + 18), QPointF(x, board.top() + 12));
    }
};

} // namespace

CopyOverlay::Look CopyOverlay::lookFor(const QString& copyText)
{
    // A refused copy shows only the painted sign: empty message, word and name.
    if (copyText == QLatin1String("forbidden"))
        return {QString(), true, false, QString(), QString()};
    if (copyText == QLatin1String("ERROR"))
        return {QStringLiteral("ERROR"), false, true, QStringLiteral("ERROR"), QString()};
    // Any other text is the copied name; the message puts the word and the name on two lines.
    return {tr("Copied") + u'\n' + copyText, false, false, tr("Copied"), copyText};
}

QPoint CopyOverlay::placeIn(QSize host, QSize overlay)
{
    constexpr int below = 30;
    // Example: host 400 by 300 with overlay 160 by 140 gives (120, 30); host 400 by 150 gives y
    // 10; a host shorter than the overlay gives y 0.
    return {(host.width() - overlay.width()) / 2, std::max(0, std::min(below, host.height() - overlay.height()))};
}

void CopyOverlay::place()
{
    // Without a parent there is no list to stand over, so it stays where it is.
    if (parentWidget())
        move(placeIn(parentWidget()->size(), size()));
}

CopyOverlay::CopyOverlay(const TokenViewServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_symbol(new ClipboardSymbol(this)), m_word(new ElidedLabel(this)),
      m_name(new ElidedLabel(this))
{
    setObjectName(QStringLiteral("copyOverlay"));
    // Clicks pass through to the tiles beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(160, 140);
    m_word->setObjectName(QStringLiteral("copyOverlayWord"));
    m_name->setObjectName(QStringLiteral("copyOverlayName"));
    m_name->setWrapping(true);
    for (ElidedLabel* label : {m_word, m_name}) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QFont font = label->font();
        font.setPointSizeF(12);
        label->setFont(font);
    }
    // A long name takes the lines left under the word and gives way there; a short one leaves the three centred.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(2);
    layout->addStretch(1);
    layout->addWidget(m_symbol, 0, Qt::AlignHCenter);
    layout->addSpacing(2);
    layout->addWidget(m_word);
    layout->addWidget(m_name);
    layout->addStretch(1);
    // Starts hidden; only follow shows it.
    hide();
    PaletteFollower::follow(this, [this] { colourText(); });
    connect(services.tokenUI, &TokenUIModel::copiedTokenIssuerChanged, this, &CopyOverlay::follow);
}

QString CopyOverlay::message() const
{
    // While hidden it reports no message, though m_look keeps the last one.
    return isVisible() ? m_look.message : QString();
}

void CopyOverlay::follow()
{
    const QString copyText = m_services.tokenUI->copiedTokenIssuer();
    // Empty text, including the clearing this overlay schedules itself, hides it at once.
    if (copyText.isEmpty()) {
        hide();
        return;
    }
    m_look = lookFor(copyText);
    m_word->setName(m_look.word);
    m_name->setName(m_look.name);
    m_symbol->setVisible(!m_look.forbidden);
    m_word->setVisible(!m_look.forbidden);
    // The name label takes no space when empty, as for ERROR and a refused copy.
    m_name->setVisible(!m_look.name.isEmpty());
    colourText();
    update();
    if (isVisible())
        return; // only coming on screen starts the time
    place();
    show();
    raise();
    // Only a new showing gets a new generation, so a timer from a showing that was hidden early
    // cannot cut a later showing short.
    const quint64 generation = ++m_generation;
    TokenUIModel* list = m_services.tokenUI;
    m_services.clock->after(showSeconds, this, [this, list, generation] {
        if (generation == m_generation)
            list->setCopiedTokenIssuer(QString());
    });
}

void CopyOverlay::colourText()
{
    for (QWidget* part : std::initializer_list<QWidget*>{m_symbol, m_word, m_name}) {
        QPalette p = part->palette();
        p.setColor(QPalette::WindowText, tint());
        part->setPalette(p);
    }
}

QColor CopyOverlay::tint() const
{
    // Error text is red; other text takes the window background colour, the opposite of the
    // backdrop.
    return Palette::color(m_look.error ? u"red.token" : u"window.background", this);
}

void CopyOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The overlay inverts the window's colours, so it stands out over the tiles in either theme.
    QColor back = Palette::color(u"label.primary", this);
    // At 80 % opacity the tiles show faintly through.
    back.setAlphaF(0.8f);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(path, back);

    // Symbol and labels are child widgets; only the refused case needs painting here.
    if (!m_look.forbidden)
        return;
    // A prohibition sign: a ring with a bar.
    QPen pen(tint(), 4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // A 68-pixel ring centred in the box, from (46, 36) at 160 by 140; the bar joins points 10 in
    // from its box's corners.
    const QRectF ring(width() / 2.0 - 34, height() / 2.0 - 34, 68, 68);
    painter.drawEllipse(ring);
    painter.drawLine(ring.topLeft() + QPointF(10, 10), ring.bottomRight() - QPointF(10, 10));
}
