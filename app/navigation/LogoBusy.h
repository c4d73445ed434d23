#pragma once

// The start-up page's logo inside a static ring.
#include <QColor>
#include <QWidget>

class LogoBusy : public QWidget
{
    Q_OBJECT

public:
    explicit LogoBusy(QColor ring, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {80, 80}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_ring;
};
