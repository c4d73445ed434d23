#pragma once

// The base of every sheet and alert. Return and Enter press the push button that has the keyboard focus, as Space
// does; the default button takes them only while no push button has the focus. A button that opts out of being the
// default while focused (autoDefault off) would otherwise hand Return to the default button, behind its focus ring.
#include <QDialog>

class KitDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KitDialog(QWidget* parent = nullptr) : QDialog(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
