#pragma once

// The base of the kit's self-drawn buttons: Return and Enter click a focused one, as Space does, so that every
// action stays reachable from the keyboard. Focus shows as the kit's focus ring; a subclass gives its corner radius
// with FocusRing::attach.
#include <QAbstractButton>

class KitButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit KitButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
