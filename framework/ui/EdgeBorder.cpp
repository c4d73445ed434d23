/*
 * Lays a mouse-transparent child over a view and paints bands along chosen edges. An event filter
 * keeps it as large as the view and above children added later. rects works out the bands,
 * swapping leading and trailing for right-to-left layouts. paintEvent fills them with a palette
 * colour looked up by name, or else with a fixed colour.
 */
#include "framework/ui/EdgeBorder.h"

#include "framework/ui/Palette.h"

#include <QEvent>
#include <QPainter>

QList<QRectF> EdgeBorder::rects(const QRectF& r, qreal width, const QList<Edge>& edges, Qt::LayoutDirection direction)
{
    const bool rtl = direction == Qt::RightToLeft;
    QList<QRectF> result;
    for (Edge edge : edges) {
        // In right-to-left, leading becomes the right edge: with r 100 wide and width 1, the band
        // is QRectF(99, top, 1, height).
        if (rtl && edge == Edge::leading)
            edge = Edge::trailing;
        else if (rtl && edge == Edge::trailing)
            edge = Edge::leading;
        switch (edge) {
        case Edge::top:
            result << QRectF(r.left(), r.top(), r.width(), width);
            break;
        case Edge::leading:
            result << QRectF(r.left(), r.top(), width, r.height());
            break;
        case Edge::bottom:
            result << QRectF(r.left(), r.bottom() - width, r.width(), width);
            break;
        case Edge::trailing:
            result << QRectF(r.right() - width, r.top(), width, r.height());
            break;
        }
    }
    return result;
}

EdgeBorder::EdgeBorder(QWidget* view, qreal width, QList<Edge> edges)
    : QWidget(view), m_width(width), m_edges(std::move(edges))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(view->rect());
    view->installEventFilter(this);
    raise();
    show();
}

EdgeBorder* EdgeBorder::attach(QWidget* view, qreal width, QList<Edge> edges, const QString& colorName)
{
    auto* border = new EdgeBorder(view, width, std::move(edges));
    border->m_colorName = colorName;
    return border;
}

EdgeBorder* EdgeBorder::attach(QWidget* view, qreal width, QList<Edge> edges, const QColor& color)
{
    auto* border = new EdgeBorder(view, width, std::move(edges));
    border->m_color = color;
    return border;
}

bool EdgeBorder::eventFilter(QObject* watched, QEvent* event)
{
    // A child added later would be stacked above the border, so it is raised again on ChildAdded;
    // Resize keeps it covering the whole view.
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void EdgeBorder::paintEvent(QPaintEvent*)
{
    // A non-empty name wins and is looked up again on every paint; otherwise the fixed colour is
    // used.
    const QColor color = m_colorName.isEmpty() ? m_color : Palette::color(m_colorName, this);
    QPainter p(this);
    for (const QRectF& r : rects(QRectF(rect()), m_width, m_edges, layoutDirection()))
        p.fillRect(r, color);
}
