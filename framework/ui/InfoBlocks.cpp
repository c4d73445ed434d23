/*
 * Builds the information pages' blocks from wrapped plain-text labels, MiniImages and nested box
 * layouts, reading fonts and sizes from an InfoPageConfig when each block is made. Header and line
 * put a leading symbol, marker or indent beside a column of texts. InfoButton paints its own
 * rounded fill and reports its layout's size hints as its own. On hover it recolours its labels
 * and image. Its children let the mouse through, so enter, leave and clicks all reach the button.
 */
#include "framework/ui/InfoBlocks.h"

#include "framework/AssignChanged.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/LitColours.h"
#include "framework/ui/MiniImage.h"
#include "framework/ui/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text, so any markup characters in a given text show as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Secondary text takes the palette's placeholder colour, so it follows the theme of whatever shows it.
void setSecondary(QLabel* label)
{
    label->setForegroundRole(QPalette::PlaceholderText);
}

// A one-pixel line in the separator colour.
class Divider : public QWidget
{
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Palette::color(u"separator", this));
    }
};

// Puts `child` into a holder of its width, `dy` points lower.
QWidget* loweredBy(QWidget* child, int dy, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    // The holder takes the child's current size, so the child must be sized first: a 20 by 20
    // symbol lowered by 4 sits in a 20 by 24 holder.
    holder->setFixedSize(child->width(), child->height() + dy);
    child->setParent(holder);
    child->move(0, dy);
    return holder;
}

} // namespace

InfoPageHeader::InfoPageHeader(const QString& img, const QString& title, const QString& subtxt, QWidget* parent,
                               const InfoPageConfig& config)
    : QWidget(parent)
{
    const bool hasSub = !subtxt.isEmpty();
    // The symbol follows the title's line height: a title font 20 high gives an 18-point symbol.
    const qreal symbolSize = QFontMetricsF(config.titleFont).height() * 0.9;
    auto* symbol = new MiniImage(img, symbolSize, this);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = plainLabel(title, this);
    titleLabel->setObjectName(u"infoPageTitle"_s);
    titleLabel->setFont(config.titleFont);
    texts->addWidget(titleLabel);
    if (hasSub) {
        auto* sub = plainLabel(subtxt, this);
        sub->setObjectName(u"infoPageSubtitle"_s);
        sub->setFont(InfoPageConfig::calloutFont());
        setSecondary(sub);
        texts->addWidget(sub);
    }

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    // With a subtitle the row is top-aligned and the symbol sits 4 points lower, level with the title.
    row->addWidget(hasSub ? loweredBy(symbol, 4, this) : symbol, 0, hasSub ? Qt::AlignTop : Qt::AlignVCenter);
    row->addLayout(texts, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(6);
    column->addLayout(row);
    column->addWidget(new Divider(this));
}

InfoLine::InfoLine(std::optional<qreal> imgsize, const QString& img, const QString& text, QWidget* subview, bool bullet,
                   QWidget* parent, const InfoPageConfig& config)
    : QWidget(parent), m_fsize(config.bodySize)
{
    setFont(InfoPageConfig::lineFont(m_fsize));
    // -1 marks no size: a marker then gets no minimum width, and an indent shrinks to nothing
    // through the qMax below.
    const int cell = imgsize ? qRound(*imgsize) : -1;

    QWidget* leading = nullptr;
    if (bullet) {
        auto* marker = new QLabel(img, this);
        marker->setObjectName(u"infoLineMarker"_s);
        marker->setTextFormat(Qt::PlainText);
        marker->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (cell > 0)
            marker->setMinimumWidth(cell);
        leading = marker;
    } else if (!img.isEmpty()) {
        // Without a given size the symbol matches the height of the line's own font, set just
        // above.
        const qreal size = imgsize.value_or(QFontMetricsF(font()).height());
        auto* symbol = new MiniImage(img, size, this);
        symbol->setObjectName(u"infoLineSymbol"_s);
        // Just the square, without the image's own trailing margin; 3 points down to sit on the first line.
        symbol->setFixedSize(qRound(size), qRound(size));
        leading = loweredBy(symbol, 3, this);
    } else {
        auto* indent = new QWidget(this);
        indent->setFixedSize(qMax(0, cell), qMax(0, cell));
        leading = indent;
    }

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->setContentsMargins(0, 0, 0, 0);
    if (!text.isEmpty()) {
        auto* label = plainLabel(text, this);
        label->setObjectName(u"infoLineText"_s);
        texts->addWidget(label);
    }
    if (subview) {
        // The line takes ownership of the subview, which is stacked under the text with the same
        // 6-point spacing.
        subview->setParent(this);
        texts->addWidget(subview);
    }

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(leading, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
}

InfoButton::InfoButton(const QString& img, qreal size, const QString& line1, const QString& line2,
                       std::function<void()> action, QWidget* parent)
    : KitButton(parent), m_image(new MiniImage(img, size, this)), m_line1(plainLabel(line1, this)),
      m_line2(plainLabel(line2, this))
{
    setText(line1);
    setAccessibleName(line1);
    setAccessibleDescription(line2);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Radius 8 matches the corners paintEvent fills, so the ring keeps the button's shape.
    FocusRing::attach(this, 8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_line2->setFont(InfoPageConfig::calloutFont());
    m_line2->setContentsMargins(0, 0, 0, 4);
    // Without this the labels and image would take presses and hover themselves, and the button
    // would miss clicks or leave its hover state over its own children.
    for (QWidget* child :
         {static_cast<QWidget*>(m_image), static_cast<QWidget*>(m_line1), static_cast<QWidget*>(m_line2)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_line1);
    texts->addWidget(m_line2);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(m_image, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    if (action)
        connect(this, &QAbstractButton::clicked, this, std::move(action));
    applyColors();
}

QSize InfoButton::sizeHint() const
{
    // The layout's hints stand for the button's, so it grows with its wrapped lines; with
    // hasHeightForWidth, parents ask heightForWidth for the height at a given width.
    return layout()->sizeHint();
}

QSize InfoButton::minimumSizeHint() const
{
    return layout()->minimumSize();
}

int InfoButton::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void InfoButton::setHovering(bool hovering)
{
    if (!assignChanged(m_hovering, hovering))
        return;
    applyColors();
    update();
}

void InfoButton::applyColors()
{
    // On the accent both lines turn white (the description a little dimmer); otherwise they follow the palette.
    QColor description = LitColours::text();
    // 235 of 255, about 92 percent opaque, dims the description against the title on the accent
    // fill.
    description.setAlpha(235);
    LitColours::setLabelColour(m_line1, m_hovering ? LitColours::text() : QColor(), QPalette::WindowText);
    LitColours::setLabelColour(m_line2, m_hovering ? description : QColor(), QPalette::PlaceholderText);
    m_image->setTint(m_hovering ? LitColours::text() : QColor());
}

void InfoButton::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    // The base handler still runs after the hover state changes, so the button's own enter
    // handling is kept.
    QAbstractButton::enterEvent(event);
}

void InfoButton::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void InfoButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    // Only the background is painted here; the labels and image draw themselves on top, and the
    // ring is drawn by its own widget outside.
    p.fillPath(shape, m_hovering ? LitColours::fill(this) : Palette::color(u"token.background", this));
}
