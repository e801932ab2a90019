#pragma once
// A stand-in for Qt's Windows print engine: a paint device of a printer's resolution whose
// engine is of the Windows type (as only that engine is), draws everything it is handed on
// an image, and keeps the brush style of every fill it is handed, so that a test sees what
// would reach the printer: a gradient, which the real engine prints as a bitmap with all
// it overlaps, or solid fills only. Texts reach it as outlines.

#include <QImage>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>

class StandInWindowsPrinter final : public QPaintDevice {
public:
    explicit StandInWindowsPrinter(const QSize& pixels, int dpi = 300)
        : image_(pixels, QImage::Format_ARGB32_Premultiplied), dpi_(dpi), engine_(*this) {
        image_.fill(Qt::white);
    }
    ~StandInWindowsPrinter() override = default;

    QPaintEngine* paintEngine() const override { return &engine_; }
    // What the page looks like, once the painter has ended.
    const QImage& image() const { return image_; }
    // The brush style of every fill, in order.
    const QList<Qt::BrushStyle>& fills() const { return fills_; }
    qsizetype gradientFills() const {
        return std::count_if(fills_.begin(), fills_.end(), [](Qt::BrushStyle s) {
            return s == Qt::LinearGradientPattern || s == Qt::RadialGradientPattern ||
                   s == Qt::ConicalGradientPattern;
        });
    }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return image_.width();
        case PdmHeight:
            return image_.height();
        case PdmWidthMM:
            return qRound(image_.width() * 25.4 / dpi_);
        case PdmHeightMM:
            return qRound(image_.height() * 25.4 / dpi_);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(StandInWindowsPrinter& device)
            : QPaintEngine(AllFeatures), device_(device) {}
        Type type() const override { return Windows; }
        bool begin(QPaintDevice*) override { return painter_.begin(&device_.image_); }
        bool end() override { return painter_.end(); }
        void updateState(const QPaintEngineState& state) override {
            const DirtyFlags dirty = state.state();
            if (dirty & DirtyTransform)
                painter_.setTransform(state.transform());
            if (dirty & DirtyPen)
                painter_.setPen(state.pen());
            if (dirty & DirtyBrush)
                painter_.setBrush(state.brush());
            if (dirty & DirtyBrushOrigin)
                painter_.setBrushOrigin(state.brushOrigin());
            if (dirty & DirtyHints) {
                painter_.setRenderHints(~QPainter::RenderHints(), false);
                painter_.setRenderHints(state.renderHints(), true);
            }
            if (dirty & DirtyOpacity)
                painter_.setOpacity(state.opacity());
            if (dirty & DirtyClipRegion)
                painter_.setClipRegion(state.clipRegion(), state.clipOperation());
            if (dirty & DirtyClipPath)
                painter_.setClipPath(state.clipPath(), state.clipOperation());
            if (dirty & DirtyClipEnabled)
                painter_.setClipping(state.isClipEnabled());
        }
        void drawPath(const QPainterPath& path) override {
            noteFill();
            painter_.drawPath(path);
        }
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
            if (mode == PolylineMode) {
                painter_.drawPolyline(points, count);
                return;
            }
            noteFill();
            painter_.drawPolygon(points, count,
                                 mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        }
        void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
            painter_.drawPixmap(r, pixmap, source);
        }
        void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
                       Qt::ImageConversionFlags flags) override {
            painter_.drawImage(r, image, source, flags);
        }

    private:
        void noteFill() {
            if (painter_.brush().style() != Qt::NoBrush)
                device_.fills_.append(painter_.brush().style());
        }

        StandInWindowsPrinter& device_;
        QPainter painter_;
    };

    QImage image_;
    int dpi_;
    QList<Qt::BrushStyle> fills_;
    mutable Engine engine_;
};
