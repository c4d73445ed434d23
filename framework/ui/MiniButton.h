#pragma once

// A small button: a round symbol badge and a label on a rounded background, highlighted while the pointer is over
// it (see MiniButtonState). Two kinds:
//
//     new MiniButton(u"plus"_s, tr("Add a Token"), {u"token.background"_s, 1.0, u"button.std.bottom"_s, 0.4},
//                    [this] { addToken(); }, this);                    // colours chosen by the screen
//     MiniButton::popOver(u"gearshape"_s, tr("Settings"), QKeySequence(Qt::CTRL | Qt::Key_Comma),
//                         [this] { openPrefs(); }, this);              // the drop-down's header buttons
//
// The pop-over kind shows its shortcut ("Ctrl+,") in its top trailing corner.
#include "framework/ui/KitButton.h"
#include "framework/ui/MiniButtonState.h"

#include <QKeySequence>
#include <functional>

class QLabel;

class MiniButton : public KitButton
{
    Q_OBJECT

public:
    struct Colors
    {
        QString background;
        qreal backgroundOpacity = 1.0;
        QString badge;
        qreal badgeOpacity = 1.0;
    };

    MiniButton(const QString& img, const QString& txt, Colors colors, std::function<void()> action,
               QWidget* parent = nullptr);
    static MiniButton* popOver(const QString& img, const QString& txt, const QKeySequence& shortcut,
                               std::function<void()> action, QWidget* parent = nullptr);

    [[nodiscard]] const MiniButtonState& state() const { return m_state; }
    [[nodiscard]] QLabel* caption() const { return m_caption; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setShortcutCaption(const QKeySequence& shortcut);
    void clicked();
    [[nodiscard]] QRect badgeRect() const;

    QString m_img;
    Colors m_colors;
    std::function<void()> m_action;
    MiniButtonState m_state;
    QLabel* m_text;
    QLabel* m_caption = nullptr;
};
