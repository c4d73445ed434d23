#pragma once

// Check box and radio indicators whose edge reads on the window (3:1), ticked or not. A style draws the edge a shade
// off the window and fills the box with the field colour: under a dark desktop palette an empty box or an unchosen
// radio shows as a dark blot, like a chosen one. Plain text boxes (the shortcut recorder, the password prompt) get the
// same readable edge, as the kit's own fields do. A scroll bar's handle is the one thing on its track that reads
// (3:1): the style's light handle on a darker track makes the track look like the handle. Set as the application's
// style over the style in force.
#include <QProxyStyle>

class ReadableIndicators : public QProxyStyle
{
    Q_OBJECT

public:
    // Without a base: the style the application would use.
    explicit ReadableIndicators(QStyle* base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    // The edge colour for an indicator on `palette`'s window.
    [[nodiscard]] static QColor edge(const QPalette& palette);

private:
    static void drawFieldEdge(const QStyleOption* option, QPainter* painter);
};
