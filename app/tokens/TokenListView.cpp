#include "app/tokens/TokenListView.h"

#include "app/shell/KeyCache.h"
#include "app/tokens/BackgroundSleep.h"
#include "app/tokens/CopyOverlay.h"
#include "app/tokens/DragMoveRule.h"
#include "app/tokens/TokenActions.h"
#include "app/tokens/TokenListRules.h"
#include "app/tokens/TokenTile.h"
#include "core/storage/TokenTimer.h"
#include "core/storage/TokenUIModel.h"
#include "framework/ui/FocusRing.h"
#include "framework/ui/KitScrollArea.h"
#include "platform/dispatch/Clock.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using TokenListRules::ListAction;

TokenListView::TokenListView(TokenViewServices services, TokenPlace place, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_place(place), m_search(*m_services.clock),
      m_scroll(new KitScrollArea(Qt::Vertical, this)), m_content(new QWidget), m_column(new QVBoxLayout(m_content)),
      m_overlay(nullptr)
{
    setObjectName(place == TokenPlace::mainWindow ? QStringLiteral("tokenList") : QStringLiteral("dropDownTokenList"));
    setAccessibleName(tr("Tokens"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // A Tab stop of its own whose keys pick and copy tiles; the ring says when the keys go to it.
    FocusRing::attach(this, 6);
    m_scroll->setObjectName(QStringLiteral("tokenListScroll"));
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(4);
    m_column->addStretch(1);
    m_scroll->setWidget(m_content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_overlay = new CopyOverlay(m_services, this);
    // A copy is confirmed over the list, whole even when a short drop-down lists one or two tokens.
    setMinimumHeight(m_overlay->height());
    // The program's key capture announces every press once, and keeps the page's keys from the focused widget.
    if (KeyCache* keys = m_services.keyCache)
        connect(keys, &KeyCache::keyPressed, this, [this, keys](Keycode key) {
            (void)handleKey(key, keys->command(), keys->option(), keys->chars(), keys->contextMenu());
        });

    TokenUIModel* list = m_services.tokenUI;
    connect(list, &TokenUIModel::tokenListIdsChanged, this, &TokenListView::syncTiles);
    connect(list, &TokenUIModel::tokenListChanged, this, [this] {
        syncTiles();
        // Also after an edit that keeps the number of tokens, so a renamed token is found by its new name.
        m_search.rebuild(*m_services.tokenUI);
    });
    connect(list, &TokenUIModel::SelectedTokenChanged, this, &TokenListView::followSelection);
    // The code is computed again at every countdown update, so a missed ping never leaves an expired one.
    connect(m_services.timer, &TokenTimer::progressChanged, this, &TokenListView::refreshTiles);
    if (BackgroundSleep* sleep = m_services.sleep)
        connect(sleep, &BackgroundSleep::asleepChanged, this, [this](bool asleep) {
            for (TokenTile* tile : std::as_const(m_tiles))
                tile->setDimmed(asleep);
            // Back in front, the codes of the present moment before anyone reads them.
            if (!asleep)
                refreshTiles();
        });
    m_autoScroll = new QTimer(this);
    m_autoScroll->setInterval(DragMoveRule::autoScrollInterval);
    connect(m_autoScroll, &QTimer::timeout, this, &TokenListView::autoScroll);
    m_content->installEventFilter(this);
    // Built in the drop-down's look: tiles measured before it would size the window's first frame wrong.
    m_compact = place == TokenPlace::dropDown && m_services.prefs.toolbarSmallTokens();
    syncTiles();
}

TokenListView::~TokenListView() = default;

QList<TokenTile*> TokenListView::tiles() const
{
    QList<TokenTile*> ordered;
    for (const QUuid& id : m_services.tokenUI->tokenListIds())
        if (TokenTile* tile = m_tiles.value(id))
            ordered.append(tile);
    return ordered;
}

void TokenListView::setCompact(bool compact)
{
    m_compact = compact && m_place == TokenPlace::dropDown;
    for (TokenTile* tile : std::as_const(m_tiles))
        tile->setCompact(m_compact);
}

QSize TokenListView::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (m_place == TokenPlace::dropDown)
        hint.setHeight(m_content->sizeHint().height());
    return hint;
}

void TokenListView::syncTiles()
{
    // A selected tile in view stays there, whatever a reload adds or takes away above it; not while a drag moves tiles.
    const bool keepInView = !m_dragging && selectedInView();
    const QList<QUuid>& ids = m_services.tokenUI->tokenListIds();
    // Tiles of tokens that are gone go; the others are kept and put in the new order.
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (!ids.contains(it.key())) {
            it.value()->deleteLater();
            it.value()->hide();
            it = m_tiles.erase(it);
        } else {
            ++it;
        }
    }
    while (m_column->count() > 0)
        delete m_column->takeAt(0);
    const std::optional<QUuid> selected = m_services.tokenUI->SelectedToken();
    // Until the list has painted, new tiles stop once they fill the screen and the selected one is among them: a long
    // list comes up as fast as a short one, and the rest follows its first frame. Later reloads measure nothing.
    int screenHeight = 0;
    if (!m_listPainted)
        if (const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen())
            screenHeight = shown->availableGeometry().height();
    bool selectedBuilt = !selected || !ids.contains(*selected);
    int filled = 0;
    m_restPending = false;
    for (const QUuid& id : ids) {
        TokenTile* tile = m_tiles.value(id);
        if (!tile) {
            if (!m_listPainted && selectedBuilt && filled > screenHeight) {
                m_restPending = true;
                continue;
            }
            tile = new TokenTile(m_services, id, m_content);
            tile->setCompact(m_compact);
            tile->setDimmed(m_services.sleep && m_services.sleep->asleep());
            // The drop-down's tiles follow the pointer as it moves, as a menu's entries do.
            tile->setMouseTracking(m_place == TokenPlace::dropDown);
            connect(tile, &TokenTile::clicked, this, &TokenListView::clicked);
            connect(tile, &TokenTile::hovered, this, &TokenListView::hovered);
            connect(tile, &TokenTile::doubleClicked, this,
                    [this](const QUuid& tileId) { TokenActions::copy(m_services, tileId); });
            connect(tile, &TokenTile::menuRequested, this, &TokenListView::showMenu);
            connect(tile, &TokenTile::dragRequested, this, &TokenListView::startDrag);
            connect(tile, &TokenTile::dragEntered, this, &TokenListView::dragEntered);
            connect(tile, &TokenTile::dragMoved, this, &TokenListView::dragHover);
            connect(tile, &TokenTile::dragLeft, m_autoScroll, &QTimer::stop);
            connect(tile, &TokenTile::dropped, this, [this](const QUuid&) { saveDrop(); });
            m_tiles.insert(id, tile);
        } else {
            tile->refresh();
        }
        tile->setSelected(selected == id);
        m_column->addWidget(tile);
        tile->show();
        if (!m_listPainted)
            filled += tile->sizeHint().height() + m_column->spacing();
        if (selected == id)
            selectedBuilt = true;
    }
    m_column->addStretch(1);
    applyPlaceholder();
    updateGeometry();
    if (keepInView)
        revealSelected();
}

void TokenListView::buildRemainingTiles()
{
    m_listPainted = true;
    m_content->removeEventFilter(this);
    if (m_restPending)
        syncTiles();
}

bool TokenListView::eventFilter(QObject* watched, QEvent* event)
{
    // Queued: the first frame reaches the screen before the remaining tiles are built.
    if (watched == m_content && event->type() == QEvent::Paint && !m_listPainted)
        QMetaObject::invokeMethod(this, &TokenListView::buildRemainingTiles, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void TokenListView::refreshTiles()
{
    if (!isVisible())
        return;
    for (TokenTile* tile : std::as_const(m_tiles))
        tile->refresh();
}

void TokenListView::followSelection()
{
    const std::optional<QUuid> selected = m_services.tokenUI->SelectedToken();
    if (selected && m_restPending && !m_tiles.contains(*selected))
        buildRemainingTiles();
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        it.value()->setSelected(selected == it.key());
    if (TokenListRules::scrollsToSelection(m_mouseClick))
        revealSelected();
    m_mouseClick = false;
}

void TokenListView::placeTiles()
{
    // Tiles just built or moved have their place only after the next layout pass, which is a posted event: first the
    // column's, then the scroll area's that sizes the column. Run now, they let a scroll reach the newest tiles.
    QCoreApplication::sendPostedEvents(m_content, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(m_scroll->viewport(), QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(m_scroll, QEvent::LayoutRequest);
}

void TokenListView::revealSelected()
{
    const std::optional<QUuid> selected = m_services.tokenUI->SelectedToken();
    TokenTile* tile = selected ? m_tiles.value(*selected) : nullptr;
    if (!tile || !isVisible())
        return;
    placeTiles();
    m_scroll->ensureWidgetVisible(tile, 0, 0);
}

bool TokenListView::selectedInView() const
{
    const std::optional<QUuid> selected = m_services.tokenUI->SelectedToken();
    const TokenTile* tile = selected ? m_tiles.value(*selected) : nullptr;
    if (!tile || !isVisible() || !tile->isVisible())
        return false;
    const QRect inViewport(tile->mapTo(m_scroll->viewport(), QPoint(0, 0)), tile->size());
    return m_scroll->viewport()->rect().intersects(inViewport);
}

void TokenListView::movePage(bool down)
{
    TokenUIModel* list = m_services.tokenUI;
    const QList<QUuid>& ids = list->tokenListIds();
    const std::optional<QUuid> selected = list->SelectedToken();
    const int current = selected ? int(ids.indexOf(*selected)) : -1;
    const TokenTile* measure = m_tiles.isEmpty() ? nullptr : m_tiles.cbegin().value();
    const int perPage = TokenListRules::tilesPerPage(m_scroll->viewport()->height(),
                                                     measure ? measure->sizeHint().height() : 0, m_column->spacing());
    const int target = TokenListRules::pageTarget(current, int(ids.size()), perPage, down);
    if (target >= 0)
        list->selectToken(ids.at(target));
}

void TokenListView::clicked(const QUuid& id)
{
    m_mouseClick = true;
    m_services.tokenUI->selectToken(id);
    m_mouseClick = false;
    if (TokenListRules::clickCopies(m_services.isDropDownShown(), m_services.prefs.oneClickTokenSelect()))
        copySelected();
}

void TokenListView::hovered(const QUuid& id, const QPoint& globalPos)
{
    if (!m_hover.pointed(globalPos))
        return;
    // The tile is under the pointer already: nothing scrolls.
    m_mouseClick = true;
    m_services.tokenUI->selectToken(id);
    m_mouseClick = false;
}

void TokenListView::copySelected()
{
    TokenActions::copy(m_services, std::nullopt);
    // The drop-down goes away once the user has seen the result.
    if (m_place == TokenPlace::dropDown && m_services.isDropDownShown() && m_services.closeDropDown) {
        const std::function<void()> close = m_services.closeDropDown;
        m_services.clock->after(0.6, this, [close] { close(); });
    }
}

bool TokenListView::takesKeys() const
{
    const QWidget* own = window();
    // A reopened drop-down has the keyboard before Qt counts it active: the press's own window decides, and the
    // focus that matters is the one in that window.
    const KeyCache* keys = m_services.keyCache;
    const bool forThisWindow = keys ? keys->isFor(own) : own->isActiveWindow();
    const QWidget* focus = own->focusWidget();
    const bool textField = qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
                           qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
                           qobject_cast<const QComboBox*>(focus);
    return TokenListRules::takesKeys(isVisible() && own->isVisible(), forThisWindow, textField);
}

bool TokenListView::handleKey(Keycode key, bool command, bool option, const QString& text, bool contextMenu)
{
    if (!takesKeys())
        return false;
    TokenUIModel* list = m_services.tokenUI;
    m_mouseClick = false;
    const ListAction action = TokenListRules::actionForKey(key, command, option, !text.isEmpty(), contextMenu);
    switch (action) {
    case ListAction::none:
        return false;
    case ListAction::selectNext:
        list->selectNextToken();
        return true;
    case ListAction::selectPrevious:
        list->selectPreviousToken();
        return true;
    case ListAction::selectFirst:
        list->selectFirstToken();
        return true;
    case ListAction::selectLast:
        list->selectLastToken();
        return true;
    case ListAction::selectPageUp:
    case ListAction::selectPageDown:
        movePage(action == ListAction::selectPageDown);
        return true;
    case ListAction::copy:
        // With no tile shown selected there is nothing the user chose; the model would fall back on the first.
        if (const std::optional<QUuid> selected = list->SelectedToken(); selected && m_tiles.contains(*selected))
            copySelected();
        return true;
    case ListAction::confirmDelete:
        TokenActions::confirmDelete(m_services, list->SelectedToken().value_or(nilID));
        return true;
    case ListAction::search:
        if (const std::optional<QUuid> found = m_search.handleKey(text))
            list->selectToken(*found);
        return true;
    case ListAction::openMenu:
        return showSelectedMenu();
    }
    return false;
}

void TokenListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_place == TokenPlace::dropDown) {
        setCompact(m_services.prefs.toolbarSmallTokens());
        m_hover.rest(QCursor::pos());
    }
    // A stale result (or the model's initial "ERROR") must not come up as an overlay.
    m_services.tokenUI->setCopiedTokenIssuer(QString());
    m_services.tokenUI->repairSelection();
    m_search.rebuild(*m_services.tokenUI);
    refreshTiles();
    // The keyboard works on the list where it shows: a button that kept the focus would take Return, not the list.
    setFocus(Qt::OtherFocusReason);
    revealSelected();
}

void TokenListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_overlay->place();
}

void TokenListView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        refreshTiles();
    QWidget::changeEvent(event);
}

// ---- Drag reordering

void TokenListView::startDrag(const QUuid& id)
{
    m_dragging = id;
    m_changedView = false;
    m_dropSaved = false;
    m_orderBeforeDrag = m_services.tokenUI->tokenListIds();
    auto* data = new QMimeData;
    data->setData(DragMoveRule::mimeType, id.toByteArray(QUuid::WithoutBraces));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (TokenTile* tile = m_tiles.value(id))
        drag->setPixmap(tile->grab());
    const Qt::DropAction result = drag->exec(Qt::MoveAction);
    m_autoScroll->stop();
    // However the drag ended, the tile comes back; an order no drop saved is taken back.
    if (const auto restore = DragMoveRule::orderAfterDrag(m_dropSaved || result != Qt::IgnoreAction,
                                                          m_services.tokenUI->tokenListIds(), m_orderBeforeDrag))
        m_services.tokenUI->setTokenListIds(*restore);
    m_dragging.reset();
    m_changedView = false;
    applyPlaceholder();
}

void TokenListView::dragEntered(const QUuid& item, const QMimeData* data)
{
    if (!m_dragging) {
        // A token dragged over from the other window's list.
        const QUuid carried = QUuid::fromString(QString::fromLatin1(data->data(DragMoveRule::mimeType)));
        m_dragging = carried.isNull() ? item : carried;
        m_orderBeforeDrag = m_services.tokenUI->tokenListIds();
    }
    m_changedView = true;
    if (const auto order = DragMoveRule::moved(m_services.tokenUI->tokenListIds(), *m_dragging, item))
        m_services.tokenUI->setTokenListIds(*order);
    applyPlaceholder();
}

void TokenListView::saveDrop()
{
    m_autoScroll->stop();
    m_dropSaved = true;
    m_services.tokenUI->saveOrder();
    m_dragging.reset();
    m_changedView = false;
    applyPlaceholder();
}

void TokenListView::applyPlaceholder()
{
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        it.value()->setPlaceholder(m_changedView && m_dragging == it.key());
}

void TokenListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasFormat(DragMoveRule::mimeType)) {
        event->ignore();
        return;
    }
    m_changedView = true;
    applyPlaceholder();
    event->setDropAction(Qt::MoveAction);
    event->accept();
    dragHover(mapToGlobal(event->position().toPoint()));
}

void TokenListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(DragMoveRule::mimeType)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        dragHover(mapToGlobal(event->position().toPoint()));
    }
}

void TokenListView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_autoScroll->stop();
    QWidget::dragLeaveEvent(event);
}

void TokenListView::dragHover(const QPoint& globalPos)
{
    m_dragPoint = m_scroll->viewport()->mapFromGlobal(globalPos);
    if (DragMoveRule::autoScrollStep(m_dragPoint.y(), m_scroll->viewport()->height()) == 0)
        m_autoScroll->stop();
    else if (!m_autoScroll->isActive()) {
        m_heldSteps = 0;
        m_autoScroll->start();
    }
}

void TokenListView::autoScroll()
{
    const int step = DragMoveRule::autoScrollStep(m_dragPoint.y(), m_scroll->viewport()->height(), m_heldSteps++);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before + step);
    if (step == 0 || bar->value() == before) {
        m_autoScroll->stop();
        return;
    }
    // The list moves under a pointer held still: the tile that comes under it is entered as if the pointer moved.
    if (m_dragging)
        if (const TokenTile* under = tileAt(m_dragPoint); under && under->id() != *m_dragging)
            dragEntered(under->id(), nullptr);
}

TokenTile* TokenListView::tileAt(const QPoint& viewportPos) const
{
    for (QWidget* widget = m_scroll->viewport()->childAt(viewportPos); widget && widget != m_content;
         widget = widget->parentWidget())
        if (auto* tile = qobject_cast<TokenTile*>(widget))
            return tile;
    return nullptr;
}

void TokenListView::dropEvent(QDropEvent* event)
{
    event->setDropAction(Qt::MoveAction);
    event->accept();
    saveDrop();
}

void TokenListView::showMenu(const QUuid& id, const QPoint& globalPos)
{
    TokenActions actions(m_services, id);
    actions.buildMenu(this)->popup(globalPos);
}

bool TokenListView::showSelectedMenu()
{
    const std::optional<QUuid> selected = m_services.tokenUI->SelectedToken();
    TokenTile* tile = selected ? m_tiles.value(*selected) : nullptr;
    if (!tile)
        return false;
    placeTiles();
    m_scroll->ensureWidgetVisible(tile, 0, 0);
    // Where a click on the tile would open it.
    showMenu(*selected, tile->mapToGlobal(tile->rect().center()));
    return true;
}
