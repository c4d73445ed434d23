#pragma once

// One token: issuer and account on the left, the grouped current code on the right, coloured by the countdown.
// It only draws and forwards: clicks, double-clicks, the menu and drags go to the list that owns it.
#include "app/tokens/TileRules.h"

#include <QFrame>
#include <QPoint>
#include <QUuid>

class ElidedLabel;
class QLabel;
class QMimeData;
struct TokenViewServices;

class TokenTile : public QFrame
{
    Q_OBJECT

public:
    TokenTile(const TokenViewServices& services, const QUuid& id, QWidget* parent = nullptr);

    [[nodiscard]] QUuid id() const { return m_id; }
    [[nodiscard]] QString codeText() const;
    [[nodiscard]] bool isCompact() const { return m_compact; }

    // Re-reads the token, the code for the present moment and the colours.
    void refresh();
    void setSelected(bool selected);
    void setCompact(bool compact);
    void setDimmed(bool dimmed);
    // The empty slot a dragged tile leaves behind.
    void setPlaceholder(bool placeholder);
    void setDragTarget(bool target);

Q_SIGNALS:
    void clicked(const QUuid& id);
    // The pointer is over the tile at `globalPos` while the drop-down shows: there a pointer that moved picks the
    // tile, as in a menu.
    void hovered(const QUuid& id, const QPoint& globalPos);
    void doubleClicked(const QUuid& id);
    void menuRequested(const QUuid& id, const QPoint& globalPos);
    void dragRequested(const QUuid& id);
    void dragEntered(const QUuid& id, const QMimeData* data);
    // Where a drag over the tile is, for scrolling near the list's edges; and that it has left the tile.
    void dragMoved(const QPoint& globalPos);
    void dragLeft();
    void dropped(const QUuid& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] bool active() const { return m_selected; }
    void applyFonts();
    void applyColours();

    const TokenViewServices& m_services;
    QUuid m_id;
    ElidedLabel* m_issuer;
    ElidedLabel* m_account;
    QLabel* m_code;
    TileRules::CodeColour m_codeColour = TileRules::CodeColour::primary;
    QString m_selectColour = TileRules::selectionColour({});
    bool m_selected = false;
    bool m_compact = false;
    bool m_dimmed = false;
    bool m_placeholder = false;
    bool m_dragTarget = false;
    QPoint m_pressPos;
    bool m_pressed = false;
};
