#pragma once

// A full-width two-line row (symbol, title, subtitle) that turns to the accent colour under the pointer and opens a
// page when clicked.
#include <QAbstractButton>
#include <QIcon>

class TopicRow : public QAbstractButton
{
    Q_OBJECT

public:
    TopicRow(const QIcon& icon, int iconSize, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_subtitle;
    int m_iconSize;
    bool m_hover = false;
};
