#pragma once

// The scrolling column of token tiles shown in the main window and, with compact tiles, in the drop-down window.
// Built from injected models so a host embeds it with one line. It owns what happens between the user and the list
// as a whole: selection, copying by click or Return, the keys, type-to-select, scrolling, drag reordering and the
// copy overlay.
#include "app/shell/Keycode.h"
#include "app/tokens/HoverSelectRule.h"
#include "app/tokens/TokenSearch.h"
#include "app/tokens/TokenViewServices.h"

#include <QHash>
#include <QUuid>
#include <QWidget>
#include <optional>

class CopyOverlay;
class QMimeData;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class TokenTile;

class TokenListView : public QWidget
{
    Q_OBJECT

public:
    TokenListView(TokenViewServices services, TokenPlace place, QWidget* parent = nullptr);
    ~TokenListView() override;

    [[nodiscard]] const TokenViewServices& services() const { return m_services; }
    [[nodiscard]] TokenTile* tile(const QUuid& id) const { return m_tiles.value(id); }
    [[nodiscard]] QList<TokenTile*> tiles() const;
    [[nodiscard]] CopyOverlay* overlay() const { return m_overlay; }
    [[nodiscard]] TokenSearch& search() { return m_search; }

    // Compact tiles (the drop-down's preference); the main window never uses them.
    void setCompact(bool compact);

    // In the drop-down, tall enough for every tile: that window takes its ideal size up to the screen's height.
    [[nodiscard]] QSize sizeHint() const override;

    // The list's own handling of one announced key press (`command` is Ctrl, `option` Alt, `text` the typed
    // characters, `contextMenu` a request for the selected token's menu); false when the list does not act on it.
    bool handleKey(Keycode key, bool command, bool option, const QString& text, bool contextMenu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void syncTiles();
    // The tiles a first frame left out; at once when the user reaches for one of them.
    void buildRemainingTiles();
    void refreshTiles();
    void followSelection();
    // Scrolls the selected tile into view once every tile built so far has its place.
    void revealSelected();
    void placeTiles();
    [[nodiscard]] bool selectedInView() const;
    void movePage(bool down);
    void hovered(const QUuid& id, const QPoint& globalPos);
    void clicked(const QUuid& id);
    void copySelected();
    void startDrag(const QUuid& id);
    void dragEntered(const QUuid& item, const QMimeData* data);
    // A drag held near the top or bottom edge scrolls the list, step after step, until it moves away or ends.
    void dragHover(const QPoint& globalPos);
    void autoScroll();
    [[nodiscard]] TokenTile* tileAt(const QPoint& viewportPos) const;
    void saveDrop();
    void showMenu(const QUuid& id, const QPoint& globalPos);
    bool showSelectedMenu();
    [[nodiscard]] bool takesKeys() const;
    void applyPlaceholder();

    TokenViewServices m_services;
    TokenPlace m_place;
    TokenSearch m_search;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_column;
    CopyOverlay* m_overlay;
    QHash<QUuid, TokenTile*> m_tiles;
    bool m_listPainted = false;
    bool m_restPending = false;
    bool m_compact = false;
    bool m_mouseClick = false;
    HoverSelectRule m_hover;
    // Drag reordering: the dragged id, whether it has entered a target, and the order to go back to.
    std::optional<QUuid> m_dragging;
    bool m_changedView = false;
    QList<QUuid> m_orderBeforeDrag;
    bool m_dropSaved = false;
    QTimer* m_autoScroll;
    QPoint m_dragPoint; // in the viewport
    int m_heldSteps = 0;
};
