#pragma once

// The push button of forms, sheets and dialogs. `hasFocus` marks the screen's main action (white on the focus
// colour); false marks a secondary action. It is a QPushButton, so clicked(), setDefault(), shortcuts and keyboard
// activation work as usual:
//
//     auto* save = new StandardButton(tr("Save"), /*hasFocus=*/true, this);
//     connect(save, &QPushButton::clicked, this, &Form::save);
#include <QPushButton>

class StandardButton : public QPushButton
{
    Q_OBJECT

public:
    explicit StandardButton(const QString& text, bool hasFocus = false, QWidget* parent = nullptr);

    [[nodiscard]] bool hasFocusStyle() const { return m_hasFocus; }
    void setHasFocusStyle(bool hasFocus);
    // A destructive action: its label is drawn in "red.token" (secondary style only).
    void setDestructive(bool destructive);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_hasFocus;
    bool m_destructive = false;
};
