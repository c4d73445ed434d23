#pragma once

// The calm, slightly translucent background behind a window's content (the drop-down's panel): the window colour,
// rounded when asked. Put it at the back of a window's layout or use it as the window's central widget.
#include <QWidget>

class VisualEffectBackground : public QWidget
{
    Q_OBJECT

public:
    explicit VisualEffectBackground(QWidget* parent = nullptr, qreal cornerRadius = 0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
};
