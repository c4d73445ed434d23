#pragma once

// A rounded rectangle in a named kit colour behind its children, resolved at each paint so it follows the theme.
#include <QWidget>

class RoundedPanel : public QWidget
{
    Q_OBJECT

public:
    RoundedPanel(QString colorName, qreal opacity, QWidget* parent = nullptr, qreal radius = 8);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_colorName;
    qreal m_opacity;
    qreal m_radius;
};
