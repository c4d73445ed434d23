/*
 * Records what text a widget would paint, where it lands and how it looks, without drawing
 * anything. paintedTexts renders the widget into a RecordingDevice. The device's metrics copy the
 * widget's so fonts lay out as on screen, and its engine is a TextRecorder that follows the
 * painter's transform, clip, pen and opacity through updateState. Each text item becomes a
 * PaintedText with its box in device coordinates, its colour after opacity, its font and the part
 * the clip lets through. Pieces that continue the same line are merged, and every other drawing
 * call is dropped.
 */
#include "tests/support/PaintedTexts.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Takes down the text items the painter hands it and draws nothing.
class TextRecorder : public QPaintEngine
{
public:
    // Claiming every feature keeps QPainter from emulating any on the engine's behalf, so text
    // reaches drawTextItem as text items.
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Only the state parts flagged dirty are copied; the rest keep their last values.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        if (state.state() & QPaintEngine::DirtyClipEnabled)
            m_clipEnabled = state.isClipEnabled();
        // A region clip is turned into a path so that region and path clips share one list.
        if (state.state() & QPaintEngine::DirtyClipRegion) {
            QPainterPath region;
            region.addRegion(state.clipRegion());
            clipTo(region, state.clipOperation());
        }
        if (state.state() & QPaintEngine::DirtyClipPath)
            clipTo(state.clipPath(), state.clipOperation());
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen().color();
        if (state.state() & QPaintEngine::DirtyOpacity)
            m_opacity = state.opacity();
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        // The box is built from the baseline: its top is the baseline less the ascent, its height
        // is ascent plus descent. It is then mapped into device coordinates by the current
        // transform.
        const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        const QRectF placed = m_transform.mapRect(box);
        const QRectF shown = m_clipEnabled ? unclipped(placed) : placed;
        // The next piece of the same line, drawn where the last one ended.
        if (!m_texts.isEmpty()) {
            PaintedText& last = m_texts.last();
            // A piece whose bottom and left edge lie within a pixel of the last piece's bottom and
            // right edge joins it. For example, one ending at x 40 and the next starting at x 40.5
            // on the same bottom merge into one text.
            if (std::abs(last.box.bottom() - placed.bottom()) < 1 && std::abs(last.box.right() - placed.left()) < 1) {
                last.text += item.text();
                last.box = last.box.united(placed);
                last.shown = last.shown.united(shown);
                return;
            }
        }
        QColor colour = m_pen;
        // Opacity scales the pen's alpha: an opaque pen at opacity 0.5 is recorded with alpha 0.5.
        colour.setAlphaF(float(colour.alphaF() * m_opacity));
        m_texts.append({item.text(), placed, colour, item.font(), shown});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}

    QList<PaintedText> m_texts;

private:
    // The clip in device coordinates: `path` in the transform in force, with what was clipped before as `operation`
    // says. The paths are kept apart, a point passing only if inside each: a path's own subtraction (a line edit's
    // words less their selection) comes out of Qt's path arithmetic whole.
    void clipTo(const QPainterPath& path, Qt::ClipOperation operation)
    {
        // Replace and NoClip drop the earlier clips; only IntersectClip keeps them, and NoClip
        // adds nothing.
        if (operation != Qt::IntersectClip)
            m_clip.clear();
        if (operation != Qt::NoClip)
            m_clip.append(m_transform.map(path));
    }

    // The part of `box` the clip lets through, pixel by pixel.
    [[nodiscard]] QRectF unclipped(const QRectF& box) const
    {
        if (m_clip.isEmpty())
            return box;
        QRectF shown;
        // Samples every pixel centre the box touches. For a box from x 2.3 to 4.1 that is x 2.5
        // and 3.5, since 4.5 lies past the right edge.
        for (qreal y = std::floor(box.top()) + 0.5; y < box.bottom(); ++y) {
            for (qreal x = std::floor(box.left()) + 0.5; x < box.right(); ++x) {
                const QPointF point(x, y);
                if (std::all_of(m_clip.cbegin(), m_clip.cend(),
                                [point](const QPainterPath& path) { return path.contains(point); }))
                    shown |= QRectF(point - QPointF(0.5, 0.5), QSizeF(1, 1));
            }
        }
        // Sampled pixels are whole, so their union is cut back to the box. When no pixel passes,
        // the result is an empty rect.
        return shown & box;
    }

    QTransform m_transform;
    QList<QPainterPath> m_clip;
    bool m_clipEnabled = false;
    QColor m_pen;
    qreal m_opacity = 1;
};

// A surface the size of the widget that measures fonts as the widget's screen does.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(const QWidget* widget) : m_widget(widget) {}

    // The engine is mutable because paintEngine() is const while painting changes its recorded
    // state.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    [[nodiscard]] QList<PaintedText> texts() const { return m_engine.m_texts; }

protected:
    // Size, dpi and depth come from the widget so that text is measured as on its screen. The
    // pixel ratio is fixed at 1, so boxes are in widget pixels.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_widget->width();
        case PdmHeight:
            return m_widget->height();
        case PdmWidthMM:
            return m_widget->widthMM();
        case PdmHeightMM:
            return m_widget->heightMM();
        case PdmNumColors:
            return m_widget->colorCount();
        case PdmDepth:
            return m_widget->depth();
        case PdmDpiX:
            return m_widget->logicalDpiX();
        case PdmDpiY:
            return m_widget->logicalDpiY();
        case PdmPhysicalDpiX:
            return m_widget->physicalDpiX();
        case PdmPhysicalDpiY:
            return m_widget->physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The scaled ratio is the ratio of 1 times Qt's scale factor.
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget* m_widget;
    mutable TextRecorder m_engine;
};

} // namespace

QList<PaintedText> paintedTexts(QWidget* widget)
{
    RecordingDevice device(widget);
    // Renders the widget and its children at the origin without the window background, through the
    // device's recording engine.
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.texts();
}
