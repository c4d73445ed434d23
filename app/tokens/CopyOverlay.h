#pragma once

// Confirms a copy for 1.3 s: "Copied" and the issuer, "ERROR", or a prohibition sign for a refused copy. It clears
// the list's copy result when its time is up; a later copy changes the picture but not the time.
#include <QWidget>

struct TokenViewServices;
class ElidedLabel;

class CopyOverlay : public QWidget
{
    Q_OBJECT

public:
    static constexpr double showSeconds = 1.3;

    // The picture for a copy result: the message under the symbol, its word and the copied name apart, and whether
    // the copy was refused or failed.
    struct Look
    {
        QString message;
        bool forbidden;
        bool error;
        QString word;
        QString name;
    };
    [[nodiscard]] static Look lookFor(const QString& copyText);

    // Where it stands over a list of `host` size: centred, a little below the top, and whole within the list (which
    // is never lower than the overlay).
    [[nodiscard]] static QPoint placeIn(QSize host, QSize overlay);

    CopyOverlay(const TokenViewServices& services, QWidget* parent);

    // Takes its place over the parent list again, after the list's size changed.
    void place();

    [[nodiscard]] QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void colourText();
    [[nodiscard]] QColor tint() const;
    void follow();

    const TokenViewServices& m_services;
    // The clipboard, the word and the name each keep a box of their own, one under the other.
    QWidget* m_symbol;
    ElidedLabel* m_word;
    ElidedLabel* m_name;
    Look m_look{};
    quint64 m_generation = 0;
};
