#pragma once

// A row of a symbol and two lines of text, lit in the accent colour while `hovering`; the drop area's rows and the
// export buttons use it.
#include <QWidget>

class MiniImage;
class QLabel;

class ImportLine : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cornerRadius = 8;

    ImportLine(const QString& symbol, const QString& line1, const QString& line2, QWidget* parent = nullptr);

    void setHovering(bool hovering);
    [[nodiscard]] bool hovering() const { return m_hovering; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateColours();

    MiniImage* m_icon;
    QLabel* m_line1;
    QLabel* m_line2;
    bool m_hovering = false;
};
