#include "desktop/gradientbands.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace talviren {
namespace {

// The largest change of one colour component (of 255) across one band: steps of paper's
// finest (wine's PostScript driver, for one, sends colours in hundredths), and a page's
// gradients take a few hundred bands.
constexpr int kLevelsPerBand = 3;

// Where the gradient's coordinates lie in the painter's logical ones, for the shape it
// fills; nothing for a mode this does not follow (stretched to the device).
std::optional<QTransform> gradientToLogical(const QBrush& brush, const QRectF& shapeBounds) {
    const QTransform objectToLogical(shapeBounds.width(), 0, 0, shapeBounds.height(),
                                     shapeBounds.x(), shapeBounds.y());
    switch (brush.gradient()->coordinateMode()) {
    case QGradient::LogicalMode:
        return brush.transform();
    case QGradient::ObjectBoundingMode:
        return objectToLogical * brush.transform();
    case QGradient::ObjectMode:
        return brush.transform() * objectToLogical;
    case QGradient::StretchToDeviceMode:
        break;
    }
    return std::nullopt;
}

// The gradient's colour at `t` (0 at its start, 1 at its final stop, padded beyond),
// interpolated between premultiplied colours as Qt's own gradients are.
QColor colourAt(const QGradientStops& stops, double t) {
    if (t <= stops.front().first)
        return stops.front().second;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const double position = stops.at(i).first;
        if (t > position)
            continue;
        const double previousPosition = stops.at(i - 1).first;
        const QColor& previous = stops.at(i - 1).second;
        const QColor& colour = stops.at(i).second;
        const double span = position - previousPosition;
        const double f = span > 0 ? (t - previousPosition) / span : 1.0;
        const auto mix = [f](double a, double b) { return a + (b - a) * f; };
        const double alpha = mix(previous.alphaF(), colour.alphaF());
        if (alpha <= 0)
            return QColor(0, 0, 0, 0);
        const auto component = [&](double a, double b) {
            return std::clamp(mix(a * previous.alphaF(), b * colour.alphaF()) / alpha, 0.0, 1.0);
        };
        return QColor::fromRgbF(float(component(previous.redF(), colour.redF())),
                                float(component(previous.greenF(), colour.greenF())),
                                float(component(previous.blueF(), colour.blueF())), float(alpha));
    }
    return stops.back().second;
}

int largestComponentChange(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
}

struct Band {
    double from;
    double to;
    double middle; // where its colour is taken
};

// The bands along the gradient's axis that cover [first, last] (in the axis's units, the
// gradient running from 0 to 1), `perUnit` device pixels deep for each unit. The padded
// colour before the first stop and after the last gets a band of its own where the shape
// reaches further than `slack` beyond them.
std::vector<Band> bandsOf(const QGradientStops& stops, double first, double last, double perUnit,
                          double slack) {
    std::vector<Band> bands;
    const double front = stops.front().first;
    const double back = stops.back().first;
    if (first < front - slack)
        bands.push_back({first, front, front});
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const auto& [previousPosition, previous] = stops.at(i - 1);
        const auto& [position, colour] = stops.at(i);
        const double from = std::max(previousPosition, first);
        const double to = std::min(position, last);
        if (to <= from)
            continue;
        // The colour change over the part of the stops' span the shape covers.
        const double levels =
            largestComponentChange(previous, colour) * (to - from) / (position - previousPosition);
        const double pixels = std::min((to - from) * perUnit, 1e6);
        const int count = std::max(1, int(std::min(std::ceil(levels / kLevelsPerBand), pixels)));
        for (int b = 0; b < count; ++b) {
            const double a = from + (to - from) * b / count;
            const double z = from + (to - from) * (b + 1) / count;
            bands.push_back({a, z, (a + z) / 2});
        }
    }
    if (last > back + slack || bands.empty())
        bands.push_back({std::max(back, first), std::max(back, last), back});
    return bands;
}

// The stand-in device of drawWithPrintableGradients: its engine hands each painter command
// to the target painter, in the target's coordinates at the time the device's painter began.
class BandingEngine final : public QPaintEngine {
public:
    explicit BandingEngine(QPainter& target) : QPaintEngine(AllFeatures), target_(target) {}

    bool begin(QPaintDevice*) override {
        target_.save();
        base_ = target_.transform();
        if (target_.hasClipping())
            baseClip_ = target_.clipPath() * base_;
        return true;
    }
    bool end() override {
        target_.restore();
        return true;
    }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags dirty = state.state();
        // The transform first: a clip comes in the coordinates of the transform with it.
        if (dirty & DirtyTransform)
            target_.setTransform(state.transform() * base_);
        if (dirty & DirtyPen)
            target_.setPen(state.pen());
        if (dirty & DirtyBrush) {
            brush_ = state.brush();
            target_.setBrush(brush_);
        }
        if (dirty & DirtyBrushOrigin)
            target_.setBrushOrigin(state.brushOrigin());
        if (dirty & DirtyBackground)
            target_.setBackground(state.backgroundBrush());
        if (dirty & DirtyBackgroundMode)
            target_.setBackgroundMode(state.backgroundMode());
        if (dirty & DirtyHints) {
            target_.setRenderHints(~QPainter::RenderHints(), false);
            target_.setRenderHints(state.renderHints(), true);
        }
        if (dirty & DirtyCompositionMode)
            target_.setCompositionMode(state.compositionMode());
        if (dirty & DirtyOpacity)
            target_.setOpacity(state.opacity());
        if (dirty & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled))
            updateClip(state);
    }

    void drawPath(const QPainterPath& path) override {
        if (brush_.style() != Qt::LinearGradientPattern) {
            target_.drawPath(path);
            return;
        }
        fillWithBands(target_, path, brush_);
        if (target_.pen().style() != Qt::NoPen)
            target_.strokePath(path, target_.pen());
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        const Qt::FillRule rule = mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill;
        if (mode == PolylineMode) {
            target_.drawPolyline(points, count);
        } else if (brush_.style() != Qt::LinearGradientPattern) {
            target_.drawPolygon(points, count, rule);
        } else {
            QPainterPath path;
            path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
            path.closeSubpath();
            path.setFillRule(rule);
            drawPath(path);
        }
    }

    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
        target_.drawPixmap(r, pixmap, source);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override {
        target_.drawImage(r, image, source, flags);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& offset) override {
        target_.drawTiledPixmap(r, pixmap, offset);
    }

private:
    // The drawing's clip, within the clip the target had when the drawing began.
    void updateClip(const QPaintEngineState& state) {
        const Qt::ClipOperation operation = state.clipOperation();
        if (!state.isClipEnabled() || operation == Qt::NoClip) {
            if (baseClip_)
                setDeviceClip(*baseClip_, Qt::ReplaceClip);
            else
                target_.setClipping(false);
            return;
        }
        if (state.state() & DirtyClipRegion)
            target_.setClipRegion(state.clipRegion(), operation);
        else if (state.state() & DirtyClipPath)
            target_.setClipPath(state.clipPath(), operation);
        else
            target_.setClipping(true);
        if (baseClip_ && operation == Qt::ReplaceClip)
            setDeviceClip(*baseClip_, Qt::IntersectClip);
    }
    void setDeviceClip(const QPainterPath& clip, Qt::ClipOperation operation) {
        const QTransform transform = target_.transform();
        target_.resetTransform();
        target_.setClipPath(clip, operation);
        target_.setTransform(transform);
    }

    QPainter& target_;
    QTransform base_;
    std::optional<QPainterPath> baseClip_;
    QBrush brush_;
};

class BandingDevice final : public QPaintDevice {
public:
    explicit BandingDevice(QPainter& target) : target_(*target.device()), engine_(target) {}
    ~BandingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return target_.width();
        case PdmHeight:
            return target_.height();
        case PdmWidthMM:
            return target_.widthMM();
        case PdmHeightMM:
            return target_.heightMM();
        case PdmNumColors:
            return target_.colorCount();
        case PdmDepth:
            return target_.depth();
        case PdmDpiX:
            return target_.logicalDpiX();
        case PdmDpiY:
            return target_.logicalDpiY();
        case PdmPhysicalDpiX:
            return target_.physicalDpiX();
        case PdmPhysicalDpiY:
            return target_.physicalDpiY();
        case PdmDevicePixelRatio:
            return int(target_.devicePixelRatio());
        case PdmDevicePixelRatioScaled:
            return int(target_.devicePixelRatio() * devicePixelRatioFScale());
        default:
            break;
        }
        return QPaintDevice::metric(metric);
    }

private:
    const QPaintDevice& target_;
    mutable BandingEngine engine_;
};

} // namespace

bool paintsGradients(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    // Qt's Windows print engine is the one engine of the Windows type.
    return !engine || engine->type() != QPaintEngine::Windows;
}

void fillWithBands(QPainter& painter, const QPainterPath& shape, const QBrush& brush) {
    const auto* gradient = static_cast<const QLinearGradient*>(brush.gradient());
    if (brush.style() != Qt::LinearGradientPattern || gradient->stops().isEmpty()) {
        painter.fillPath(shape, brush);
        return;
    }
    const std::optional<QTransform> toLogical = gradientToLogical(brush, shape.boundingRect());
    if (!toLogical) {
        painter.fillPath(shape, brush);
        return;
    }
    const QTransform toDevice = painter.combinedTransform();
    // The bands are laid out in the gradient's own coordinates, where its colour lines
    // stand square to its axis, then taken to the device, where the shape is cut into them.
    const QTransform gradientToDevice = *toLogical * toDevice;
    bool invertible = false;
    const QTransform deviceToGradient = gradientToDevice.inverted(&invertible);
    const QPointF start = gradient->start();
    const QPointF axis = gradient->finalStop() - start;
    const double axisLength2 = QPointF::dotProduct(axis, axis);
    const QPainterPath deviceShape = toDevice.map(shape);
    if (!invertible || axisLength2 <= 0 || deviceShape.isEmpty()) {
        painter.fillPath(shape, gradient->stops().back().second);
        return;
    }
    const QPointF across(-axis.y(), axis.x());
    // The shape's extent along the axis (t, the gradient running from 0 to 1) and across
    // it (s), the latter a pixel wider all round.
    double first = 0, last = 0, near = 0, far = 0;
    bool any = false;
    const QRectF bounds = deviceShape.boundingRect();
    const QRectF wider = bounds.adjusted(-1, -1, 1, 1);
    const QPointF corners[] = {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(),
                               bounds.bottomRight()};
    const QPointF widerCorners[] = {wider.topLeft(), wider.topRight(), wider.bottomLeft(),
                                    wider.bottomRight()};
    for (int i = 0; i < 4; ++i) {
        const QPointF p = deviceToGradient.map(corners[i]) - start;
        const QPointF q = deviceToGradient.map(widerCorners[i]) - start;
        const double t = QPointF::dotProduct(p, axis) / axisLength2;
        const double s = QPointF::dotProduct(q, across) / axisLength2;
        first = any ? std::min(first, t) : t;
        last = any ? std::max(last, t) : t;
        near = any ? std::min(near, s) : s;
        far = any ? std::max(far, s) : s;
        any = true;
    }
    const double perUnit =
        QLineF(gradientToDevice.map(start), gradientToDevice.map(gradient->finalStop())).length();
    const double pixel = perUnit > 0 ? 1.0 / perUnit : 0.0; // one device pixel along t
    std::vector<Band> bands = bandsOf(gradient->stops(), first, last, perUnit, pixel / 2);
    // The outer bands reach a pixel beyond the shape, so that its edge is covered.
    bands.front().from -= pixel;
    bands.back().to += pixel;

    painter.save();
    painter.resetTransform();
    painter.setPen(Qt::NoPen);
    const auto at = [&](double t, double s) {
        return gradientToDevice.map(start + axis * t + across * s);
    };
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const Band& band = bands[i];
        // Into the next band, where that one covers it.
        const bool covered =
            i + 1 < bands.size() && colourAt(gradient->stops(), bands[i + 1].middle).alpha() == 255;
        const double to = covered ? band.to + pixel : band.to;
        QPainterPath strip;
        strip.addPolygon(
            QPolygonF({at(band.from, near), at(to, near), at(to, far), at(band.from, far)}));
        strip.closeSubpath();
        const QPainterPath piece = deviceShape.intersected(strip);
        if (!piece.isEmpty())
            painter.fillPath(piece, colourAt(gradient->stops(), band.middle));
    }
    painter.restore();
}

void drawWithPrintableGradients(QPainter& painter, const std::function<void(QPainter&)>& draw) {
    if (paintsGradients(painter)) {
        draw(painter);
        return;
    }
    BandingDevice device(painter);
    QPainter banding(&device);
    // The drawing begins with the painter's settings, as it would on the painter itself.
    banding.setRenderHints(painter.renderHints());
    banding.setPen(painter.pen());
    banding.setBrush(painter.brush());
    banding.setBrushOrigin(painter.brushOrigin());
    banding.setFont(painter.font());
    banding.setOpacity(painter.opacity());
    draw(banding);
}

} // namespace talviren
