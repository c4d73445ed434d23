/*
 * Shows one token as a framed tile and turns its mouse, drag and tooltip events into signals that
 * carry the token's id. The constructor builds the three labels and the layout, then calls
 * applyFonts, refresh and applyColours in that order. refresh looks the token up by id in the
 * shared list each time and rebuilds the code for the timer's shown second. It stores the
 * countdown colour and the selection colour key in fields that applyColours reads. The setters
 * store one flag each and redo only the fonts, colours or painting that the flag affects, while
 * paintEvent draws the rounded background behind the labels.
 */
#include "app/tokens/TokenTile.h"

#include "app/tokens/DragMoveRule.h"
#include "app/tokens/TokenViewServices.h"
#include "core/storage/TokenTimer.h"
#include "core/storage/TokenUIModel.h"
#include "core/token/TokenName.h"
#include "framework/AssignChanged.h"
#include "framework/ui/ElidedLabel.h"
#include "framework/ui/Palette.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

TokenTile::TokenTile(const TokenViewServices& services, const QUuid& id, QWidget* parent)
    : QFrame(parent), m_services(services), m_id(id), m_issuer(new ElidedLabel(this)), m_account(new ElidedLabel(this)),
      m_code(new QLabel(this))
{
    setObjectName(QStringLiteral("tokenTile"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_issuer->setObjectName(QStringLiteral("tokenIssuer"));
    m_account->setObjectName(QStringLiteral("tokenAccount"));
    m_code->setObjectName(QStringLiteral("tokenCode"));
    m_code->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The texts are drawn content: the pointer is over the tile wherever it is on it.
    for (QLabel* label : std::initializer_list<QLabel*>{m_issuer, m_account, m_code}) {
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // A long name gives way to the code, which must always show whole (the drop-down is narrow).
    for (ElidedLabel* label : {m_issuer, m_account})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(m_issuer);
    names->addWidget(m_account);
    auto* row = new QHBoxLayout(this);
    row->addLayout(names, 1);
    row->addWidget(m_code);
    // This must follow the creation of the row layout, because applyFonts sets margins through
    // layout().
    applyFonts();
    refresh();
    // refresh applies colours only when they differ from the fields' initial values, so a first
    // state that matches them would leave the labels uncoloured without this call.
    applyColours();
}

QString TokenTile::codeText() const
{
    return m_code->text();
}

void TokenTile::refresh()
{
    const TokenModelPtr token = m_services.tokenUI->tokenList().value(m_id);
    // A token no longer in the list still gets a tile, which shows "Error" on both lines instead
    // of going blank.
    const TokenName shown = token ? TokenName::of(*token) : TokenName{QStringLiteral("Error"), QStringLiteral("Error")};
    const QString& issuer = shown.title;
    const QString& account = shown.detail;
    m_issuer->setName(issuer);
    m_account->setName(account);
    // The second the countdown shows, as the clipboard gets it: made anew at every update, never a stored code.
    const qint64 second = m_services.timer->shownSecond();
    const QString code = TileRules::codeText(token.get(), m_services.prefs.tokenDisplayColumns(), second);
    // The text is set only when it differs, so a tick that shows the same code does no relayout.
    if (m_code->text() != code)
        m_code->setText(code);
    // Without a token, the timer's default expiry gives the period, so the countdown colour still
    // follows the clock.
    const int period = token ? int(token->Period) : int(TokenTimer::defaultExpiry);
    const TileRules::CodeColour colour = TileRules::lookFor(TileRules::stateAt(second, period)).codeColour;
    const QString selectColour = TileRules::selectionColour(m_services.prefs.tokenSelectColor());
    // Colours and painting are redone only when the countdown colour or the selection key changes,
    // not on every tick.
    if (colour != m_codeColour || selectColour != m_selectColour) {
        m_codeColour = colour;
        m_selectColour = selectColour;
        applyColours();
        update();
    }
    // The error tile, or a token with an empty account, is announced by its title alone instead of
    // "title, ".
    setAccessibleName(token && !account.isEmpty() ? tr("%1, %2").arg(issuer, account) : issuer);
}

void TokenTile::setSelected(bool selected)
{
    // A call that repeats the current value redoes nothing.
    if (!assignChanged(m_selected, selected))
        return;
    applyColours();
    update();
}

void TokenTile::setCompact(bool compact)
{
    if (!assignChanged(m_compact, compact))
        return;
    applyFonts();
    // This has to come after applyFonts, which rebuilds the code font without bold; applyColours
    // sets bold again while the code is red.
    applyColours();
}

void TokenTile::setDimmed(bool dimmed)
{
    if (!assignChanged(m_dimmed, dimmed))
        return;
    applyColours();
}

void TokenTile::setPlaceholder(bool placeholder)
{
    if (!assignChanged(m_placeholder, placeholder))
        return;
    for (QLabel* label : std::initializer_list<QLabel*>{m_issuer, m_account, m_code}) {
        // The slot keeps its size while empty.
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
        // The hidden labels keep their size, so the tile keeps its height, and paintEvent draws
        // nothing for it.
        label->setVisible(!placeholder);
    }
    update();
}

void TokenTile::setDragTarget(bool target)
{
    if (!assignChanged(m_dragTarget, target))
        return;
    update();
}

void TokenTile::applyFonts()
{
    const int margin = m_compact ? 10 : 13;
    layout()->setContentsMargins(margin, margin, margin, margin);
    QFont issuer = font();
    issuer.setFamilies({QStringLiteral("Overpass"), issuer.family()});
    issuer.setWeight(QFont::Light);
    issuer.setPointSizeF(m_compact ? 10.5 : 12);
    m_issuer->setFont(issuer);
    // Light strokes at this size never reach their full colour on screen, and the line must read on the selection.
    QFont account = font();
    account.setPointSizeF(m_compact ? 8.5 : 9.5);
    m_account->setFont(account);
    QFont code = font();
    code.setFamilies({QStringLiteral("OrvaneToken"), QStringLiteral("DejaVu Sans Mono"), code.family()});
    code.setStyleHint(QFont::Monospace);
    code.setPointSizeF(m_compact ? 17 : 20);
    m_code->setFont(code);
}

void TokenTile::applyColours()
{
    // The label colour for a selection is looked up under the selection key with ".label"
    // appended.
    const QColor selectLabel = Palette::color(QString(m_selectColour + QStringLiteral(".label")), this);
    const QColor issuer = active() ? selectLabel : Palette::color(u"label.primary", this);
    const QColor account = active() ? selectLabel : Palette::color(u"label.secondary", this);
    QColor code;
    switch (m_codeColour) {
    case TileRules::CodeColour::red:
        // The tile about to be copied must warn too, so the last seconds stay red on the selection, in a red that
        // reads there.
        code = Palette::color(active() ? u"red.token.selected" : u"red.token", this);
        break;
    case TileRules::CodeColour::grace:
        code = active() ? selectLabel : Palette::color(u"grace.token", this);
        break;
    case TileRules::CodeColour::primary:
        code = active() ? selectLabel : Palette::color(u"label.primary", this);
        break;
    }
    // Dimming is applied after the colour is chosen, so it fades the red, grace and primary code
    // alike, but never the names.
    if (m_dimmed)
        code.setAlphaF(0.1f);
    const auto paint = [](QLabel* label, const QColor& colour) {
        QPalette p = label->palette();
        // Setting a palette that is already equal is skipped.
        if (p.color(QPalette::WindowText) == colour)
            return;
        p.setColor(QPalette::WindowText, colour);
        label->setPalette(p);
    };
    paint(m_issuer, issuer);
    paint(m_account, account);
    paint(m_code, code);
    // No red that keeps its hue reaches 4.5:1 on the selection, nor the plain red on the tile, so the last seconds
    // turn bold: bold, even the compact code is large text, which reads at 3:1.
    const bool bold = m_codeColour == TileRules::CodeColour::red;
    // The font is replaced only when its boldness actually has to change.
    if (m_code->font().bold() != bold) {
        QFont font = m_code->font();
        font.setBold(bold);
        m_code->setFont(font);
    }
}

void TokenTile::paintEvent(QPaintEvent*)
{
    if (m_placeholder)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill;
    // The drag-target fill comes before the selection fill. An unselected tile uses the background
    // colour at 70% opacity.
    if (m_dragTarget)
        fill = Palette::color(u"token.dragTarget", this);
    else if (active())
        fill = Palette::color(m_selectColour, this);
    else {
        fill = Palette::color(u"token.background", this);
        fill.setAlphaF(0.7f);
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(path, fill);
}

void TokenTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        // The press position is the origin for the drag threshold. A click is reported on press,
        // not on release.
        m_pressPos = event->position().toPoint();
        Q_EMIT clicked(m_id);
    }
    QFrame::mousePressEvent(event);
}

void TokenTile::mouseMoveEvent(QMouseEvent* event)
{
    // The length is measured as a Manhattan length: moving 6 px right and 4 px down counts as 10.
    // Clearing m_pressed makes one press request at most one drag.
    if (m_pressed && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_pressed = false;
        Q_EMIT dragRequested(m_id);
        return;
    }
    // Hover is reported only while no button is held, so a drag never moves the selection.
    if (event->buttons() == Qt::NoButton && m_services.isDropDownShown())
        Q_EMIT hovered(m_id, event->globalPosition().toPoint());
    QFrame::mouseMoveEvent(event);
}

void TokenTile::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked(m_id);
}

void TokenTile::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT menuRequested(m_id, event->globalPos());
}

void TokenTile::enterEvent(QEnterEvent* event)
{
    // A highlight of its own would show two tiles chosen while Return copies one: the pointer moves the selection.
    if (m_services.isDropDownShown())
        Q_EMIT hovered(m_id, event->globalPosition().toPoint());
    QFrame::enterEvent(event);
}

void TokenTile::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry the tile move type are accepted. Any other drag is ignored, so the
    // tile never offers itself as a drop target for it.
    if (!event->mimeData()->hasFormat(DragMoveRule::mimeType)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    Q_EMIT dragEntered(m_id, event->mimeData());
    // The position is sent on entry too, so edge scrolling reacts before the first move event.
    Q_EMIT dragMoved(mapToGlobal(event->position().toPoint()));
}

void TokenTile::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(DragMoveRule::mimeType)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        Q_EMIT dragMoved(mapToGlobal(event->position().toPoint()));
    }
}

void TokenTile::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_EMIT dragLeft();
    QFrame::dragLeaveEvent(event);
}

void TokenTile::dropEvent(QDropEvent* event)
{
    event->setDropAction(Qt::MoveAction);
    event->accept();
    Q_EMIT dropped(m_id);
}

bool TokenTile::event(QEvent* event)
{
    // The names let the pointer through to the tile, so the tile tells what they cut.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // A tooltip appears only when a name is cut, and the account line is added only when one
        // exists. Returning true consumes the event either way.
        if (m_issuer->isElided() || m_account->isElided()) {
            QString whole = m_issuer->fullText();
            if (!m_account->fullText().isEmpty())
                whole += u'\n' + m_account->fullText();
            QToolTip::showText(help->globalPos(), whole, this);
        } else
            QToolTip::hideText();
        return true;
    }
    return QFrame::event(event);
}

void TokenTile::changeEvent(QEvent* event)
{
    // Colours come from the palette for this widget, so a theme or style change recomputes them.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyColours();
    QFrame::changeEvent(event);
}
