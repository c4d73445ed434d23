#pragma once

// A button that draws nothing of its own: its content (set with setContent or a layout) is its whole look, with no
// pressed highlight. Clicks anywhere on it, Space and Enter run clicked(); the kit's focus ring shows keyboard focus.
//
//     auto* button = new NoInteractionButton(this);
//     button->setContent(myCard);                         // myCard no longer takes the mouse itself
//     connect(button, &QAbstractButton::clicked, ...);
#include "framework/ui/KitButton.h"

class NoInteractionButton : public KitButton
{
    Q_OBJECT

public:
    explicit NoInteractionButton(QWidget* parent = nullptr);

    // Puts `content` inside (filling the button); its children pass the mouse to the button.
    void setContent(QWidget* content);
    [[nodiscard]] QWidget* content() const { return m_content; }
    // Keeps the content this far inside the edges, where the focus ring is drawn, so the ring never touches it.
    void setFocusMargin(int margin);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content = nullptr;
    int m_focusMargin = 0;
};
