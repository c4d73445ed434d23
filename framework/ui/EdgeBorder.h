#pragma once

// Hairlines along chosen edges of a widget, drawn inside its bounds over its content:
//
//     EdgeBorder::attach(header, 1, {Edge::bottom}, u"preferences.bar.line");   // follows the theme
//     EdgeBorder::attach(bar, 1, {Edge::top}, QColor(128, 128, 128, 128));       // a fixed colour
//
// EdgeBorder::rects() is the geometry: one rectangle per listed edge, in list order; width is not clamped.
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

enum class Edge { top, leading, bottom, trailing };

class EdgeBorder : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] static QList<QRectF> rects(const QRectF& rect, qreal width, const QList<Edge>& edges,
                                             Qt::LayoutDirection direction = Qt::LeftToRight);

    // Lays the lines over `view`; the overlay is a child of the view and follows its size.
    static EdgeBorder* attach(QWidget* view, qreal width, QList<Edge> edges, const QString& colorName);
    static EdgeBorder* attach(QWidget* view, qreal width, QList<Edge> edges, const QColor& color);

    [[nodiscard]] QList<Edge> edges() const { return m_edges; }
    [[nodiscard]] qreal lineWidth() const { return m_width; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    EdgeBorder(QWidget* view, qreal width, QList<Edge> edges);

    qreal m_width;
    QList<Edge> m_edges;
    QString m_colorName; // used when set, so the line follows the theme
    QColor m_color;
};
