#pragma once

// A one-line label for a name: as wide as the whole text when there is room, and cut by the Elide rule when the
// layout gives it less, the whole text then in its tooltip. Its text() is what shows; its accessible name is the whole
// text.
#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // `frame` holds "%1" where `name` goes; only the name gives way.
    void setName(const QString& name, const QString& frame = QStringLiteral("%1"));
    [[nodiscard]] QString fullText() const { return m_frame.arg(m_name); }
    [[nodiscard]] bool isElided() const { return text() != fullText(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString m_name;
    QString m_frame = QStringLiteral("%1");
};
