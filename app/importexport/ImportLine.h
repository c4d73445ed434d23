#pragma once

// A row of an icon and two lines of text, lit in the accent colour while `hovering`; the drop area's rows and the
// export buttons use it.
#include <QIcon>
#include <QWidget>

class QLabel;

class ImportLine : public QWidget
{
    Q_OBJECT

public:
    ImportLine(const QIcon& icon, const QString& line1, const QString& line2, QWidget* parent = nullptr);

    void setHovering(bool hovering);
    [[nodiscard]] bool hovering() const { return m_hovering; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_line1;
    QLabel* m_line2;
    bool m_hovering = false;
};
