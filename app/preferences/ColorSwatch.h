#pragma once

// A rounded sample of one of the kit's named colours; a click on it counts as a click on its `buddy`.
#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class ColorSwatch : public QWidget
{
    Q_OBJECT

public:
    ColorSwatch(const QString& colorName, QAbstractButton* buddy, QWidget* parent = nullptr);

    [[nodiscard]] QString colorName() const { return m_colorName; }
    [[nodiscard]] QSize sizeHint() const override { return {174, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_colorName;
    QPointer<QAbstractButton> m_buddy;
};
