/*
 * Lays out and paints a bar chart with optional depth, marks, axes and legend, on the widget or on
 * a painter the caller supplies. computeLayout() turns a size and the settings into a Layout
 * measured from a zero origin, localBarGeometry() places one bar in it, and render() draws from
 * both. chartGeometry() and barGeometry() give callers the same numbers moved to their own bounds.
 * Nothing of the layout is cached, so a change only has to pass through onContentChanged(). An
 * exception during painting is noted in paintEvent() and shown later from the event loop.
 */
#include "widgets/barchart.h"

#include "widgets/failure.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace talviren {
namespace {

// Paddings and gaps of the layout, in logical pixels.
constexpr double titlePaddingV = 2; // above and below the title text, inside the band
constexpr double titlePaddingH = 4; // beside the text when the band is fitted to it
constexpr double titleGap = 4;      // between the title band and the plot
constexpr double markPaddingH = 3;  // beside the mark text, inside the frame
constexpr double markPaddingV = 1;  // above and below the mark text
constexpr double labelGap = 3;      // between the plot and the category labels
constexpr double tickLength = 4;    // value-axis ticks
constexpr double tickLabelGap = 2;  // between a tick and its label
constexpr double legendPadding = 4;
constexpr double legendSwatch = 10;
constexpr double legendGap = 6; // between the plot and the legend
// Divides the visible value span to give the raw step that niceStep() then rounds up, so it sets
// an upper limit on the intervals rather than their exact number.
constexpr int valueAxisTargetTicks = 5;

// Saves the painter's state and restores it when it goes out of scope.
class PainterSaver {
public:
    explicit PainterSaver(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~PainterSaver() { painter_.restore(); }
    // A copy would restore the painter a second time for a single save.
    PainterSaver(const PainterSaver&) = delete;
    PainterSaver& operator=(const PainterSaver&) = delete;

private:
    QPainter& painter_;
};

// Layout works in logical pixels at 96 dpi on every device: a font given in points is
// turned into its pixel height at that resolution, so screen and paper lay out alike.
QFont layoutFont(const QFont& font) {
    // A font already sized in pixels passes unchanged, and so does one without a positive point
    // size, which gives nothing to convert.
    if (font.pixelSize() > 0 || font.pointSizeF() <= 0)
        return font;
    QFont pixels = font;
    // A 12 point font becomes 12 * 96 / 72 = 16 pixels. The lower limit of 1 keeps tiny fonts
    // valid, as Qt accepts only pixel sizes above zero.
    pixels.setPixelSize(
        std::max(1, static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0))));
    return pixels;
}

// Rounded up to whole pixels, so a box built from it is not shorter than the font's line.
double textHeight(const QFont& font) {
    return std::ceil(QFontMetricsF(layoutFont(font)).height());
}

double textWidth(const QFont& font, const QString& text) {
    return std::ceil(QFontMetricsF(layoutFont(font)).horizontalAdvance(text));
}

// A NaN or infinite value would spread through the scale to the coordinates of every bar; as zero
// it only gives its own bar no height.
double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// With the frame on, a text 30 wide and 14 high needs 30 + 2 * (3 + 1) = 38 by 14 + 2 * (1 + 1) =
// 18 pixels. Both the room reserved in computeLayout() and the box placed in localBarGeometry()
// come from here, so they agree.
QSizeF markBoxSize(const MarkSettings& marks, const QString& text) {
    const double frame = marks.frameVisible ? 1.0 : 0.0;
    return QSizeF(textWidth(marks.font, text) + 2 * (markPaddingH + frame),
                  textHeight(marks.font) + 2 * (markPaddingV + frame));
}

// A round step near raw: 1, 2 or 5 times a power of ten.
double niceStep(double raw) {
    // Written as a negated comparison so that NaN is caught along with zero and negative steps.
    if (!(raw > 0) || !std::isfinite(raw))
        return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    // Rounds up to the next round number: raw 37 has power 10 and fraction 3.7, which becomes 5,
    // so the step is 50.
    const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return nice * power;
}

void fillFramed(QPainter& painter, const QRectF& box, const QColor& fill, bool framed,
                const QColor& frame) {
    // The frame is a full rectangle with the fill laid over it one pixel further in. A box two
    // pixels wide or high would have no inside left, so it gets the fill alone.
    if (framed && box.width() > 2 && box.height() > 2) {
        painter.fillRect(box, frame);
        painter.fillRect(box.adjusted(1, 1, -1, -1), fill);
    } else {
        painter.fillRect(box, fill);
    }
}

} // namespace

// The result of one layout run, with the origin at the chart's top left corner. The front plane
// carries the bars' front faces; moved right and up by the depth it becomes the back plane, and
// the plot rectangle encloses both. A null title band or legend means that the part is not shown.
struct BarChart::Layout {
    QSizeF size;
    QRectF inner; // inside bevel and margins
    QRectF titleBand;
    QRectF legend;
    QRectF plot;
    QRectF front;
    double depth = 0;
    double zeroY = 0;
    // Zero when there are no points or all values are zero; bars then have no height, and code
    // dividing by it must test it first.
    double pixelsPerUnit = 0;
    // Kept at 1 or more, because the width of a category is found by dividing by it.
    int categories = 1;
    // Width of one category on the front plane, shared by the bars of all series at that index.
    double room = 0;
    QList<double> ticks; // value-axis ticks, when a value axis is shown
};

BarChart::BarChart(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    // Spares Qt from erasing the background, as render() starts by filling the whole panel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Gives the accessible name and description their first values from the default settings.
    onContentChanged();
}

BarChart::~BarChart() = default;

void BarChart::setSettings(const ChartSettings& settings) {
    // Equal settings stop here, so assigning the same ones again causes neither a repaint nor a
    // signal.
    if (settings == settings_)
        return;
    settings_ = settings;
    onContentChanged();
}

void BarChart::copySettingsFrom(const BarChart& other) {
    // Takes over the look only; the series of this chart stay as they are.
    setSettings(other.settings_);
}

void BarChart::setPanelColor(const QColor& color) {
    if (color == settings_.panelColor)
        return;
    settings_.panelColor = color;
    onContentChanged();
}

void BarChart::setBottomAxisLabelColor(const QColor& color) {
    if (color == settings_.bottomAxis.labelColor)
        return;
    settings_.bottomAxis.labelColor = color;
    onContentChanged();
}

void BarChart::setTitleText(const QString& text) {
    if (text == settings_.title.text)
        return;
    settings_.title.text = text;
    onContentChanged();
}

// Takes ownership and hands back a plain pointer, which stays valid until removeAllSeries() or the
// end of the chart. A null series is refused without a notification.
BarSeries* BarChart::addSeries(std::unique_ptr<BarSeries> series) {
    if (!series)
        return nullptr;
    BarSeries* added = series.get();
    // Later edits to the series reach the chart through this connection, so callers may change it
    // through the returned pointer without telling the chart.
    connect(added, &BarSeries::changed, this, &BarChart::onContentChanged);
    series_.push_back(std::move(series));
    onContentChanged();
    return added;
}

// An index out of range gives null, and the code here uses series(0) in this way to find out
// whether the chart has a series at all.
BarSeries* BarChart::series(int index) const {
    if (index < 0 || index >= seriesCount())
        return nullptr;
    return series_[static_cast<std::size_t>(index)].get();
}

void BarChart::removeAllSeries() {
    if (series_.empty())
        return;
    // Destroys the series, so pointers handed out by addSeries() and series() dangle from here on.
    // Listeners are told after the loop, when the list is already empty.
    while (!series_.empty())
        series_.erase(series_.begin());
    onContentChanged();
}

QString BarChart::pointsDescription() const {
    const BarSeries* first = series(0);
    if (!first)
        return QString();
    QStringList parts;
    // Two points labelled A and B with the mark texts 3 and 5 read as "A 3; B 5". Only the first
    // series is described, the same one that names the categories and fills the legend.
    for (int i = 0; i < first->count(); ++i)
        parts << first->point(i).label + QLatin1Char(' ') + first->markText(i);
    return parts.join(QStringLiteral("; "));
}

QSize BarChart::sizeHint() const {
    return QSize(240, 320);
}

// The single place where a change takes effect. The accessible texts are refreshed before the
// signal goes out, so a listener that reads them gets the new ones.
void BarChart::onContentChanged() {
    update();
    setAccessibleName(settings_.title.text);
    setAccessibleDescription(pointsDescription());
    Q_EMIT contentChanged();
}

// ---------------------------------------------------------------------------------------
// Layout

BarChart::Layout BarChart::computeLayout(const QSizeF& size) const {
    const ChartSettings& s = settings_;
    Layout layout;
    layout.size = size;

    // A style of None takes no space even if a width is set, and a negative width counts as zero.
    // With a bevel of 2 and a left margin of 5 the inner area starts at x = 7.
    const double bevel = s.bevelOuter == BevelStyle::None ? 0.0 : std::max(0, s.bevelWidth);
    layout.inner = QRectF(QPointF(0, 0), size)
                       .adjusted(bevel + s.margins.left(), bevel + s.margins.top(),
                                 -(bevel + s.margins.right()), -(bevel + s.margins.bottom()));
    const QRectF& inner = layout.inner;

    // The title, the legend and the category axes each take their share from contentTop,
    // contentRight or contentBottom; what remains between these becomes the plot.
    double contentTop = inner.top();
    if (s.title.visible && !s.title.text.isEmpty()) {
        const double bandHeight = textHeight(s.title.font) + 2 * titlePaddingV;
        double left = inner.left();
        double width = inner.width();
        // The band shrinks to its text and is centred, but is never wider than the inner area. In
        // an area 200 wide from x = 0, a text of 60 gives a band 68 wide starting at 100 - 34 =
        // 66.
        if (s.title.adjustFrame) {
            width =
                std::min(inner.width(), textWidth(s.title.font, s.title.text) + 2 * titlePaddingH);
            left = std::round(inner.center().x() - width / 2);
        }
        layout.titleBand = QRectF(left, inner.top(), width, bandHeight);
        contentTop = layout.titleBand.bottom() + titleGap;
    }

    double contentRight = inner.right();
    const BarSeries* first = series(0);
    if (s.legendVisible && first && !first->isEmpty()) {
        const QFont& font = s.bottomAxis.labelFont;
        // A row holds the taller of text and swatch plus two pixels between rows. render()
        // computes the same height again when it draws the rows, so both formulas must change
        // together.
        const double rowHeight = std::max(textHeight(font), legendSwatch) + 2;
        double labelWidth = 0;
        for (const BarPoint& p : first->points())
            labelWidth = std::max(labelWidth, textWidth(font, p.label));
        // Three paddings: before the swatch, between swatch and label, and after the label.
        const double width = legendPadding * 3 + legendSwatch + labelWidth;
        const double height = legendPadding * 2 + rowHeight * first->count();
        // Centred in the height left under the title. A legend taller than that starts right at
        // contentTop and runs on downwards, instead of moving up into the title.
        const double top =
            std::round(contentTop + std::max(0.0, (inner.bottom() - contentTop - height) / 2));
        layout.legend = QRectF(inner.right() - width, top, width, height);
        contentRight = layout.legend.left() - legendGap;
    }

    double contentBottom = inner.bottom();
    if (s.bottomAxis.visible)
        contentBottom -= labelGap + textHeight(s.bottomAxis.labelFont);
    if (s.topAxis.visible)
        contentTop += textHeight(s.topAxis.labelFont) + labelGap;

    // The value axes' labels need room beside the plot, and their texts depend on the
    // scale, which depends on the plot: lay out once without them, then with them.
    double leftRoom = 0;
    double rightRoom = 0;
    // The first pass measures the labels with no room set aside, the second lays out with the room
    // found. Without a value axis the loop ends after the first pass.
    for (int pass = 0; pass < 2; ++pass) {
        layout.plot = QRectF(QPointF(inner.left() + leftRoom, contentTop),
                             QPointF(contentRight - rightRoom, contentBottom));
        // The rooms and gaps can exceed a small chart, which would give a negative width or height
        // here. At zero the depth and scale below still come out non-negative.
        if (layout.plot.width() < 0)
            layout.plot.setWidth(0);
        if (layout.plot.height() < 0)
            layout.plot.setHeight(0);
        const QRectF& plot = layout.plot;

        const double smaller = std::min(plot.width(), plot.height());
        // The percentage is taken of the plot's shorter side: 15 percent of a 200 by 100 plot
        // gives a depth of 15 pixels.
        layout.depth =
            s.view3D ? std::round(std::clamp(s.depthPercent, 0, 100) * smaller / 100.0) : 0.0;
        // At most half the shorter side, so the front plane keeps at least half the plot in each
        // direction. On a side of 100, a setting of 80 percent is cut from 80 to 50.
        layout.depth = std::min(layout.depth, std::floor(smaller / 2));
        const double depth = layout.depth;
        // The front plane keeps the plot's left and bottom edges and gives up the depth at the top
        // and right, where the back plane shows.
        layout.front =
            QRectF(plot.left(), plot.top() + depth, plot.width() - depth, plot.height() - depth);
        const QRectF& front = layout.front;

        // The value scale spans the points from zero, with room for the marks above a
        // rising bar and below a hanging one.
        double maxValue = 0;
        double minValue = 0;
        double roomAbove = 0;
        double roomBelow = 0;
        int categories = 0;
        // A rising bar's mark stands over the middle of its top face, half the depth above the
        // front edge. localBarGeometry() rounds in the same way.
        const double halfDepth = std::round(depth / 2);
        for (const auto& series : series_) {
            categories = std::max(categories, series->count());
            const MarkSettings& marks = series->settings().marks;
            for (int i = 0; i < series->count(); ++i) {
                const double value = finiteOrZero(series->point(i).value);
                maxValue = std::max(maxValue, value);
                minValue = std::min(minValue, value);
                if (!marks.visible)
                    continue;
                // The arrow, the mark box and one spare pixel.
                const double need = std::max(0, marks.arrowLength) +
                                    markBoxSize(marks, series->markText(i)).height() + 1;
                // The strip of the depth above the front plane is free already, so only the
                // remainder is reserved for rising bars. With a depth of 20, an arrow of 10 and a
                // box 18 high, need is 29 and the room is 10 + 29 - 20 = 19. A value of zero
                // counts as rising, as it does in localBarGeometry().
                if (value < 0)
                    roomBelow = std::max(roomBelow, need);
                else
                    roomAbove = std::max(roomAbove, halfDepth + need - depth);
            }
        }
        layout.categories = std::max(1, categories);
        layout.room = front.width() / layout.categories;

        // A chart too short for its marks keeps its bars on the front plane; the marks
        // then pass the plot's edge (cut off only when points are clipped).
        const double upper = std::min(front.top() + std::max(0.0, roomAbove), front.bottom());
        // Never above upper, so the height left for the scale is at least zero and the bars cannot
        // turn over.
        const double lower = std::max(upper, front.bottom() - roomBelow);
        if (maxValue > minValue) {
            // With the front plane from 20 to 220, room above of 19 and values from 0 to 100,
            // upper is 39 and lower 220. That gives 181 / 100 = 1.81 pixels per unit and a zero
            // line at 39 + 181 = 220.
            layout.pixelsPerUnit = (lower - upper) / (maxValue - minValue);
            layout.zeroY = std::round(upper + maxValue * layout.pixelsPerUnit);
        } else {
            // With nothing to scale, the zero line lies at the bottom, above any room kept for
            // hanging marks.
            layout.pixelsPerUnit = 0;
            layout.zeroY = std::round(lower);
        }

        // The second pass must not add its ticks to those of the first.
        layout.ticks.clear();
        const bool valueAxis = s.leftAxis.visible || s.rightAxis.visible;
        if (!valueAxis)
            break;
        if (layout.pixelsPerUnit > 0) {
            // The values at the edges of the front plane, not those of the points, so ticks also
            // cover the room kept for marks. With the zero line at 220, the top at 20 and 1.81
            // pixels per unit, the top value is about 110.5; a fifth of that, 22.1, is rounded to
            // a step of 50, and the ticks are 0, 50 and 100.
            const double topValue = (layout.zeroY - front.top()) / layout.pixelsPerUnit;
            const double bottomValue = (layout.zeroY - front.bottom()) / layout.pixelsPerUnit;
            const double step = niceStep((topValue - bottomValue) / valueAxisTargetTicks);
            // Starts at the first multiple of the step inside the scale. Repeated adding gathers
            // rounding errors: the small tolerance keeps a last tick that lands just past the top,
            // and a sum that should be zero is stored as exactly 0.
            for (double t = std::ceil(bottomValue / step) * step; t <= topValue + step * 1e-9;
                 t += step)
                layout.ticks << (std::fabs(t) < step * 1e-9 ? 0.0 : t);
        } else {
            layout.ticks << 0.0;
        }
        // The ticks are now final for the final plot. The label room is not measured again, so it
        // still rests on the first pass's ticks.
        if (pass == 1)
            break;
        // Must format the numbers as render() does, or the measured room would not match the
        // labels drawn.
        auto widest = [&](const AxisSettings& axis) {
            double width = 0;
            for (double t : layout.ticks)
                width = std::max(width, textWidth(axis.labelFont, trimmedNumberText(t, 3)));
            return width + tickLength + tickLabelGap;
        };
        leftRoom = s.leftAxis.visible ? widest(s.leftAxis) : 0;
        rightRoom = s.rightAxis.visible ? widest(s.rightAxis) : 0;
    }
    return layout;
}

// Places one bar in the coordinates of the given layout. render() passes the one layout it has
// computed for all its bars.
BarGeometry BarChart::localBarGeometry(const Layout& layout, int seriesIndex, int index) const {
    BarGeometry g;
    const BarSeries* s = series(seriesIndex);
    if (!s || index < 0 || index >= s->count())
        return g;
    // Set only once both indexes are known to be good; barGeometry() returns early without it.
    g.valid = true;
    g.zeroY = layout.zeroY;

    const double room = layout.room;
    // The bars of all series at one index share a centred group. A category 60 wide at 70 percent
    // with two series gives a group of 42, a gap of 9 on either side and bars of 21, the first
    // from 9 to 30 and the second from 30 to 51.
    const double groupWidth = room * std::clamp(s->settings().barWidthPercent, 0, 100) / 100.0;
    const double barWidth = groupWidth / seriesCount();
    const double groupLeft = layout.front.left() + index * room + (room - groupWidth) / 2;
    // Both edges are rounded from the exact positions, not the width. Neighbouring series with the
    // same width percentage thus share an edge, with no gap or overlap from rounding.
    const double x0 = std::round(groupLeft + seriesIndex * barWidth);
    const double x1 = std::round(groupLeft + (seriesIndex + 1) * barWidth);

    const double value = finiteOrZero(s->point(index).value);
    const double end = std::round(layout.zeroY - value * layout.pixelsPerUnit);
    // A negative value ends below the zero line, so the two ends are sorted to keep the
    // rectangle's height from going negative.
    const double top = std::min(end, layout.zeroY);
    const double bottom = std::max(end, layout.zeroY);
    g.hanging = value < 0;
    g.front = QRectF(x0, top, x1 - x0, bottom - top);

    const double d = layout.depth;
    g.back = g.front.translated(d, -d);
    // Without depth both polygons stay empty, and render() leaves out these faces.
    if (d > 0) {
        // The corners run around the face in order; another order would make drawPolygon() cross
        // its own edges.
        g.top << QPointF(x0, top) << QPointF(x1, top) << QPointF(x1 + d, top - d)
              << QPointF(x0 + d, top - d);
        g.side << QPointF(x1, top) << QPointF(x1 + d, top - d) << QPointF(x1 + d, bottom - d)
               << QPointF(x1, bottom);
    }

    const MarkSettings& marks = s->settings().marks;
    if (marks.visible) {
        const QSizeF box = markBoxSize(marks, s->markText(index));
        const double arrow = std::max(0, marks.arrowLength);
        if (g.hanging) {
            // A hanging bar's mark is centred below the front face, with no shift for depth.
            const QPointF anchor(std::round((x0 + x1) / 2), bottom);
            const double boxTop = anchor.y() + arrow;
            g.mark =
                QRectF(anchor.x() - std::round(box.width() / 2), boxTop, box.width(), box.height());
            // With no arrow the line stays null, which render() and barGeometry() test for.
            if (arrow > 0)
                g.arrow = QLineF(anchor, QPointF(anchor.x(), boxTop));
        } else {
            // A rising bar's mark stands over the middle of its top face.
            const QPointF anchor(std::round((x0 + x1) / 2 + d / 2), top - std::round(d / 2));
            // Continuing the numbers of the layout: a bar from 9 to 30 with its top at 39 and a
            // depth of 20 has its anchor at x = 30, y = 29. After an arrow of 10 the box ends at
            // 19 and, being 18 high, starts at 1, the spare pixel below the plot's top at 0.
            const double boxBottom = anchor.y() - arrow;
            g.mark = QRectF(anchor.x() - std::round(box.width() / 2), boxBottom - box.height(),
                            box.width(), box.height());
            if (arrow > 0)
                g.arrow = QLineF(anchor, QPointF(anchor.x(), boxBottom));
        }
    }

    if (settings_.bottomAxis.visible) {
        // The label gets the whole category, not just the bar. Rounding both edges makes
        // neighbouring labels meet exactly.
        const double left = std::round(layout.front.left() + index * room);
        const double right = std::round(layout.front.left() + (index + 1) * room);
        g.label = QRectF(left, layout.front.bottom() + labelGap, right - left,
                         textHeight(settings_.bottomAxis.labelFont));
    }
    return g;
}

ChartGeometry BarChart::chartGeometry(const QRectF& bounds) const {
    // Only the size enters the layout; the position of the bounds is added to the results
    // afterwards.
    const Layout layout = computeLayout(bounds.size());
    const QPointF offset = bounds.topLeft();
    ChartGeometry g;
    // A part that is not shown comes back as a plain null rectangle, without the offset in its
    // position.
    g.titleBand = layout.titleBand.isNull() ? QRectF() : layout.titleBand.translated(offset);
    g.plot = layout.plot.translated(offset);
    g.frontPlane = layout.front.translated(offset);
    g.depth = layout.depth;
    g.zeroY = layout.zeroY + offset.y();
    g.pixelsPerUnit = layout.pixelsPerUnit;
    g.legend = layout.legend.isNull() ? QRectF() : layout.legend.translated(offset);
    return g;
}

BarGeometry BarChart::barGeometry(int seriesIndex, int index, const QRectF& bounds) const {
    // Each call runs the whole layout again, so asking for many bars costs one layout per bar.
    BarGeometry g = localBarGeometry(computeLayout(bounds.size()), seriesIndex, index);
    if (!g.valid)
        return g;
    const QPointF offset = bounds.topLeft();
    g.front.translate(offset);
    g.top.translate(offset);
    g.side.translate(offset);
    g.back.translate(offset);
    if (!g.mark.isNull())
        g.mark.translate(offset);
    if (!g.arrow.isNull())
        g.arrow.translate(offset);
    if (!g.label.isNull())
        g.label.translate(offset);
    // A vertical position, so only the vertical offset applies.
    g.zeroY += offset.y();
    return g;
}

// ---------------------------------------------------------------------------------------
// Drawing

void BarChart::render(QPainter& painter, const QRectF& target) const {
    if (target.width() <= 0 || target.height() <= 0)
        return;
    // Restores the caller's painter on every way out, also when drawing throws.
    const PainterSaver saver(painter);
    const ChartSettings& s = settings_;
    const Layout layout = computeLayout(target.size());
    // From here on the layout's coordinates can be used as they are.
    painter.translate(target.topLeft());
    // Most edges were rounded to whole pixels, and without antialiasing they stay sharp; text is
    // still smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // No pen is the resting state of this method. Each text section sets its pen and then takes it
    // away again, or the shapes drawn next would get an outline.
    painter.setPen(Qt::NoPen);

    // Panel and bevel.
    const QRectF panel(QPointF(0, 0), target.size());
    if (s.gradient.visible) {
        QLinearGradient gradient(panel.topLeft(), panel.bottomLeft());
        gradient.setColorAt(0, s.gradient.startColor);
        gradient.setColorAt(1, s.gradient.endColor);
        painter.fillRect(panel, gradient);
    } else {
        painter.fillRect(panel, s.panelColor);
    }
    if (s.bevelOuter != BevelStyle::None && s.bevelWidth > 0) {
        // Derived from the panel colour even when a gradient covers the panel.
        const QColor light = s.panelColor.lighter(140);
        const QColor dark = s.panelColor.darker(160);
        // Raised looks lit from the top left; the other bevel style swaps the two colours and
        // looks sunken.
        const QColor& topLeft = s.bevelOuter == BevelStyle::Raised ? light : dark;
        const QColor& bottomRight = s.bevelOuter == BevelStyle::Raised ? dark : light;
        const double b = s.bevelWidth;
        painter.fillRect(QRectF(0, 0, panel.width(), b), topLeft);
        painter.fillRect(QRectF(0, 0, b, panel.height()), topLeft);
        // Drawn after the light edges, so the bottom and right strips own the corners where they
        // meet the top and left ones.
        painter.fillRect(QRectF(0, panel.height() - b, panel.width(), b), bottomRight);
        painter.fillRect(QRectF(panel.width() - b, 0, b, panel.height()), bottomRight);
    }

    // Title band and text.
    if (!layout.titleBand.isNull()) {
        if (s.title.bandColor.alpha() > 0 || s.title.frameVisible)
            fillFramed(painter, layout.titleBand, s.title.bandColor, s.title.frameVisible,
                       s.title.frameColor);
        // The same pixel font that textWidth() and textHeight() measured; the unconverted font
        // could differ in size from its band.
        painter.setFont(layoutFont(s.title.font));
        painter.setPen(s.title.color);
        painter.drawText(layout.titleBand, Qt::AlignCenter | Qt::TextDontClip, s.title.text);
        painter.setPen(Qt::NoPen);
    }

    const QRectF& front = layout.front;
    const double d = layout.depth;

    // Walls: back, left, floor.
    if (s.view3DWalls) {
        // Without depth this is the front plane itself and the only wall drawn.
        painter.fillRect(front.translated(d, -d), s.wallColor);
        if (d > 0) {
            painter.setBrush(s.wallColor.darker(110));
            painter.drawPolygon(
                QPolygonF() << front.topLeft() << QPointF(front.left() + d, front.top() - d)
                            << QPointF(front.left() + d, front.bottom() - d) << front.bottomLeft());
            painter.setBrush(s.wallColor.darker(120));
            painter.drawPolygon(QPolygonF() << front.bottomLeft() << front.bottomRight()
                                            << QPointF(front.right() + d, front.bottom() - d)
                                            << QPointF(front.left() + d, front.bottom() - d));
        }
    }

    // Value axes: grid on the back, ticks, labels, lines.
    auto tickY = [&](double t) { return std::round(layout.zeroY - t * layout.pixelsPerUnit); };
    // Both axes use the same ticks, so with both grids on the right axis's colour lies over the
    // left's. The grid comes before the bars so that they cover it.
    for (const AxisSettings* axis : {&s.leftAxis, &s.rightAxis}) {
        if (!axis->visible || !axis->gridVisible)
            continue;
        for (double t : layout.ticks)
            painter.fillRect(QRectF(front.left() + d, tickY(t) - d, front.width(), 1),
                             axis->gridColor);
    }
    if (s.leftAxis.visible) {
        painter.setFont(layoutFont(s.leftAxis.labelFont));
        const double h = textHeight(s.leftAxis.labelFont);
        for (double t : layout.ticks) {
            const double y = tickY(t);
            // The left axis belongs to the front plane, so its ticks sit at the unshifted height.
            painter.fillRect(QRectF(front.left() - tickLength, y, tickLength, 1),
                             s.leftAxis.lineColor);
            painter.setPen(s.leftAxis.labelColor);
            painter.drawText(
                QRectF(layout.inner.left(), y - h / 2,
                       front.left() - tickLength - tickLabelGap - layout.inner.left(), h),
                Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, trimmedNumberText(t, 3));
            painter.setPen(Qt::NoPen);
        }
        if (s.leftAxis.lineVisible)
            painter.fillRect(QRectF(front.left() - 1, front.top(), 1, front.height()),
                             s.leftAxis.lineColor);
    }
    if (s.rightAxis.visible) {
        painter.setFont(layoutFont(s.rightAxis.labelFont));
        const double h = textHeight(s.rightAxis.labelFont);
        const double x = layout.plot.right();
        for (double t : layout.ticks) {
            // The right axis stands at the edge of the back plane, so its ticks move up by the
            // depth and meet the grid lines.
            const double y = tickY(t) - d;
            painter.fillRect(QRectF(x, y, tickLength, 1), s.rightAxis.lineColor);
            painter.setPen(s.rightAxis.labelColor);
            painter.drawText(QRectF(x + tickLength + tickLabelGap, y - h / 2,
                                    std::max(0.0, layout.inner.right() - x), h),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                             trimmedNumberText(t, 3));
            painter.setPen(Qt::NoPen);
        }
        if (s.rightAxis.lineVisible)
            painter.fillRect(QRectF(x, front.top() - d, 1, front.height()), s.rightAxis.lineColor);
    }

    // Bars, left to right, each box back, top, side, front.
    {
        // Limits the clip to the bars and marks; the axis labels and the legend lie outside the
        // plot and would be cut off by it.
        const PainterSaver clipSaver(painter);
        // Intersecting keeps a clip that the caller has already set on the painter.
        if (s.clipPoints)
            painter.setClipRect(layout.plot, Qt::IntersectClip);
        // Going by category first and series second paints strictly from left to right, so each
        // front face covers the side face of the bar before it.
        for (int i = 0; i < layout.categories; ++i) {
            for (int si = 0; si < seriesCount(); ++si) {
                const BarSeries& series = *series_[static_cast<std::size_t>(si)];
                // The number of categories is that of the longest series; shorter ones have no bar
                // here.
                if (i >= series.count())
                    continue;
                const BarSeriesSettings& ss = series.settings();
                const BarGeometry g = localBarGeometry(layout, si, i);
                const QColor color = series.pointColor(i);
                const QColor topColor = ss.dark3D ? color.darker(120) : color;
                const QColor sideColor = ss.dark3D ? color.darker(150) : color;
                if (ss.penVisible) {
                    QPen pen(ss.penColor, 1);
                    // The outline is one layout unit wide and so grows with the painter's scale in
                    // renderScaled().
                    pen.setCosmetic(false);
                    painter.setPen(pen);
                } else {
                    painter.setPen(Qt::NoPen);
                }
                if (d > 0) {
                    painter.setBrush(color);
                    painter.drawRect(g.back);
                    painter.setBrush(topColor);
                    painter.drawPolygon(g.top);
                    painter.setBrush(sideColor);
                    painter.drawPolygon(g.side);
                }
                // A bar of value zero has no front face, though its mark is still drawn below.
                if (g.front.height() > 0 && g.front.width() > 0) {
                    if (ss.barStyle == BarStyle::RectangleGradient) {
                        // White at the foot of the bar (the zero line), its colour at its end.
                        const double foot = g.hanging ? g.front.top() : g.front.bottom();
                        const double tip = g.hanging ? g.front.bottom() : g.front.top();
                        QLinearGradient gradient(QPointF(0, foot), QPointF(0, tip));
                        gradient.setColorAt(0, QColor(255, 255, 255));
                        gradient.setColorAt(1, color);
                        painter.setBrush(gradient);
                    } else {
                        painter.setBrush(color);
                    }
                    painter.drawRect(g.front);
                }
            }
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::NoPen);

        // Marks over every bar.
        for (int si = 0; si < seriesCount(); ++si) {
            // A second run after all bars, so that a tall neighbour cannot cover a mark.
            const BarSeries& series = *series_[static_cast<std::size_t>(si)];
            const MarkSettings& marks = series.settings().marks;
            if (!marks.visible)
                continue;
            painter.setFont(layoutFont(marks.font));
            for (int i = 0; i < series.count(); ++i) {
                const BarGeometry g = localBarGeometry(layout, si, i);
                if (!g.arrow.isNull()) {
                    // The line points up for rising bars and down for hanging ones; the smaller y
                    // is the top of the one-pixel strip in both cases.
                    const double y0 = std::min(g.arrow.y1(), g.arrow.y2());
                    painter.fillRect(QRectF(g.arrow.x1(), y0, 1, std::fabs(g.arrow.dy())),
                                     marks.arrowColor);
                }
                fillFramed(painter, g.mark, marks.backgroundColor, marks.frameVisible,
                           marks.frameColor);
                painter.setPen(marks.fontColor);
                painter.drawText(g.mark, Qt::AlignCenter | Qt::TextDontClip, series.markText(i));
                painter.setPen(Qt::NoPen);
            }
        }
    }

    // Category axes.
    if (s.bottomAxis.visible) {
        if (s.bottomAxis.lineVisible)
            painter.fillRect(QRectF(front.left(), front.bottom(), front.width(), 1),
                             s.bottomAxis.lineColor);
        painter.setFont(layoutFont(s.bottomAxis.labelFont));
        painter.setPen(s.bottomAxis.labelColor);
        // The first series alone names the categories. If another series is longer, its extra bars
        // have no label.
        if (const BarSeries* first = series(0)) {
            for (int i = 0; i < first->count(); ++i) {
                const BarGeometry g = localBarGeometry(layout, 0, i);
                painter.drawText(g.label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                                 first->point(i).label);
            }
        }
        painter.setPen(Qt::NoPen);
    }
    if (s.topAxis.visible) {
        const double h = textHeight(s.topAxis.labelFont);
        const double top = layout.plot.top();
        // The top axis lies on the back plane, so its line and labels are shifted right by the
        // depth.
        if (s.topAxis.lineVisible)
            painter.fillRect(QRectF(front.left() + d, top, front.width(), 1), s.topAxis.lineColor);
        painter.setFont(layoutFont(s.topAxis.labelFont));
        painter.setPen(s.topAxis.labelColor);
        if (const BarSeries* first = series(0)) {
            for (int i = 0; i < first->count(); ++i) {
                const QRectF box(front.left() + d + i * layout.room, top - labelGap - h,
                                 layout.room, h);
                painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip,
                                 first->point(i).label);
            }
        }
        painter.setPen(Qt::NoPen);
    }

    // Legend: the points of the first series.
    if (!layout.legend.isNull()) {
        // Needs no null test: computeLayout() sets a legend only when the first series exists and
        // has points.
        const BarSeries& first = *series(0);
        const QFont& font = s.bottomAxis.labelFont;
        fillFramed(painter, layout.legend, QColor(255, 255, 255), true, QColor(0, 0, 0));
        painter.setFont(layoutFont(font));
        // Must stay equal to the row height in computeLayout(), or the rows would not fill the box
        // reserved for them.
        const double rowHeight = std::max(textHeight(font), legendSwatch) + 2;
        for (int i = 0; i < first.count(); ++i) {
            const double y = layout.legend.top() + legendPadding + i * rowHeight;
            const QRectF swatch(layout.legend.left() + legendPadding,
                                y + std::round((rowHeight - legendSwatch) / 2), legendSwatch,
                                legendSwatch);
            fillFramed(painter, swatch, first.pointColor(i), true, QColor(0, 0, 0));
            painter.setPen(QColor(0, 0, 0));
            painter.drawText(
                QRectF(swatch.right() + legendPadding, y,
                       layout.legend.right() - swatch.right() - 2 * legendPadding, rowHeight),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, first.point(i).label);
            painter.setPen(Qt::NoPen);
        }
    }
}

// Lays the chart out at layoutSize and stretches the finished picture into the box, text included.
// A 240 by 320 layout in a 480 by 640 box is drawn at twice its size with the same arrangement; a
// box of other proportions distorts it.
void BarChart::renderScaled(QPainter& painter, const QSizeF& layoutSize, const QRectF& box) const {
    // Also keeps the divisions below from dividing by zero.
    if (layoutSize.width() <= 0 || layoutSize.height() <= 0)
        return;
    const PainterSaver saver(painter);
    painter.translate(box.topLeft());
    painter.scale(box.width() / layoutSize.width(), box.height() / layoutSize.height());
    render(painter, QRectF(QPointF(0, 0), layoutSize));
}

// ---------------------------------------------------------------------------------------
// Events

void BarChart::paintEvent(QPaintEvent*) {
    // A failure while painting is only recorded here: the error box's nested event loop
    // would repaint the chart from inside this paint, and fail again.
    QString failure;
    {
        // Lives in its own block so that painting on the widget has ended before the failure is
        // dealt with.
        QPainter painter(this);
        try {
            render(painter, QRectF(rect()));
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = QStringLiteral("Erreur inconnue");
        }
    }
    // Null means that nothing was thrown.
    if (failure.isNull()) {
        reportedPaintFailure_.clear(); // a later failure is news again
        return;
    }
    // Reported once, after painting; the same failure painting after painting is not
    // reported again until a paint succeeds.
    if (failure == reportedPaintFailure_ || failure == pendingPaintFailure_)
        return;
    // While a report is waiting, a newer failure only replaces its text, so at most one call is
    // queued at a time.
    const bool queued = !pendingPaintFailure_.isNull();
    pendingPaintFailure_ = failure;
    if (!queued)
        QMetaObject::invokeMethod(this, &BarChart::reportPaintFailure, Qt::QueuedConnection);
}

void BarChart::reportPaintFailure() {
    // Emptied before the box opens, so a different failure during the box can queue its own
    // report.
    const QString failure = std::exchange(pendingPaintFailure_, QString());
    if (failure.isNull())
        return;
    // Must be set before the box opens: its event loop may repaint the chart, and paintEvent() has
    // to recognise the same failure then.
    reportedPaintFailure_ = failure;
    presentFailure(failure);
}

void BarChart::mousePressEvent(QMouseEvent* event) {
    // Accepted whether or not anyone listens, so the press does not go on to the parent widget.
    event->accept();
    // Directly connected slots run inside the signal, so guarded() surrounds them as well.
    guarded([&] {
        Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    });
}

void BarChart::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click arrives as this event only.
    event->accept();
    // A double click therefore reaches listeners as two mouseDown signals, one from each press.
    guarded([&] {
        Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    });
}

void BarChart::wheelEvent(QWheelEvent* event) {
    bool handled = false;
    // A listener claims the event by setting the flag. The pointer refers to a local variable, so
    // only a direct connection can use it.
    guarded([&] { Q_EMIT mouseWheel(event, &handled); });
    // An unclaimed wheel event is left unaccepted, and Qt offers it to the parent, such as a
    // scroll area around the chart.
    event->setAccepted(handled);
}

} // namespace talviren
