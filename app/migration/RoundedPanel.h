#pragma once

// A rounded rectangle in a named kit colour behind its children, as the duplicates block and the selection bar use.
#include <QWidget>

class RoundedPanel : public QWidget
{
    Q_OBJECT

public:
    RoundedPanel(QString colorName, qreal opacity, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_colorName;
    qreal m_opacity;
};
