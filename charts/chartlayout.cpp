/*
 * Computes where the parts of the chart go, in logical pixels from a (0, 0) corner, without
 * drawing anything. layoutChart() depends on its order of steps: the frame gives the front plane
 * and the depth, the scale turns values and mark sizes into a zero line and pixels per unit, and
 * the bars are placed from both. The steps share one ChartLayout, the later ones reading what the
 * earlier ones wrote.
 */
#include "charts/chartlayout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace talviren {
namespace {

// Paddings and gaps of the layout, in logical pixels.
constexpr double kMargin = 4;       // between the panel's edge and the content
constexpr double titlePaddingV = 2; // above and below the title text, inside the band
constexpr double titleGap = 4;      // between the title band and the plot
constexpr double markPaddingH = 3;  // beside the mark text, inside the frame
constexpr double markPaddingV = 1;  // above and below the mark text
constexpr double markFrame = 1;     // the mark box's frame
constexpr double labelGap = 3;      // between the plot and the labels

double textHeight(const QFont& font) {
    return std::ceil(QFontMetricsF(layoutFont(font)).height());
}

double textWidth(const QFont& font, const QString& text) {
    return std::ceil(QFontMetricsF(layoutFont(font)).horizontalAdvance(text));
}

// NaN and infinities are laid out as zero, since an infinite maximum would leave no height for the
// other values.
double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

QSizeF markBoxSize(const MarkSettings& marks, const QString& text) {
    return QSizeF(textWidth(marks.font, text) + 2 * (markPaddingH + markFrame),
                  textHeight(marks.font) + 2 * (markPaddingV + markFrame));
}

// The title band, the plot, its front plane and the depth.
void layoutFrame(const ChartSettings& s, ChartLayout& layout) {
    ChartGeometry& g = layout.chart;
    const QRectF inner =
        QRectF(QPointF(0, 0), layout.size).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    double contentTop = inner.top();
    if (!s.title.text.isEmpty()) {
        const double bandHeight = textHeight(s.title.font) + 2 * titlePaddingV;
        g.titleBand = QRectF(inner.left(), inner.top(), inner.width(), bandHeight);
        contentTop = g.titleBand.bottom() + titleGap;
    }
    double contentBottom = inner.bottom();
    contentBottom -= labelGap + textHeight(s.bottomAxis.labelFont);

    g.plot = QRectF(QPointF(inner.left(), contentTop), QPointF(inner.right(), contentBottom));
    // A chart smaller than its margins and texts gets an empty plot; a negative size would upset
    // the depth and the scale.
    if (g.plot.width() < 0)
        g.plot.setWidth(0);
    if (g.plot.height() < 0)
        g.plot.setHeight(0);
    const double smaller = std::min(g.plot.width(), g.plot.height());
    // The depth is at most half the shorter side: a 200 x 100 plot gives 15 at 15 percent, but 50
    // at 80 percent. The front plane gives up that much at the top and right, where the boxes
    // recede.
    g.depth = std::round(std::clamp(s.depthPercent, 0, 100) * smaller / 100.0);
    g.depth = std::min(g.depth, std::floor(smaller / 2));
    g.frontPlane = QRectF(g.plot.left(), g.plot.top() + g.depth, g.plot.width() - g.depth,
                          g.plot.height() - g.depth);
}

// The value scale spans the points from zero, with room for the marks above a rising bar
// and below a hanging one. A chart too short for its marks keeps its bars on the front
// plane; the marks then pass the plot's edge.
void layoutScale(const BarSeriesList& series, ChartLayout& layout) {
    ChartGeometry& g = layout.chart;
    const QRectF& front = g.frontPlane;
    double maxValue = 0;
    double minValue = 0;
    double roomAbove = 0;
    double roomBelow = 0;
    int categories = 0;
    const double halfDepth = std::round(g.depth / 2);
    for (const auto& s : series) {
        categories = std::max(categories, s->count());
        const MarkSettings& marks = s->settings().marks;
        for (int i = 0; i < s->count(); ++i) {
            const double value = finiteOrZero(s->point(i).value);
            maxValue = std::max(maxValue, value);
            minValue = std::min(minValue, value);
            const double need =
                std::max(0, marks.arrowLength) + markBoxSize(marks, s->markText(i)).height() + 1;
            // A rising bar's mark starts half the depth above the front face, but the plot already
            // has a full depth free above the front plane. With depth 20 and a need of 25 this
            // leaves 10 + 25 - 20 = 15 to reserve.
            if (value < 0)
                roomBelow = std::max(roomBelow, need);
            else
                roomAbove = std::max(roomAbove, halfDepth + need - g.depth);
        }
    }
    // At least one category, so the division below also works for a chart without points.
    layout.categories = std::max(1, categories);
    layout.room = front.width() / layout.categories;

    // The clamps keep upper <= lower <= the plane's bottom, so the scale is never negative.
    const double upper = std::min(front.top() + std::max(0.0, roomAbove), front.bottom());
    const double lower = std::max(upper, front.bottom() - roomBelow);
    if (maxValue > minValue) {
        // With upper 40, lower 240 and values from -10 to 30, a unit is 200 / 40 = 5 pixels and
        // zero lies at 40 + 150 = 190.
        g.pixelsPerUnit = (lower - upper) / (maxValue - minValue);
        g.zeroY = std::round(upper + maxValue * g.pixelsPerUnit);
    } else {
        // No value differs from zero: the bars are flat, on a zero line at the plane's bottom.
        g.pixelsPerUnit = 0;
        g.zeroY = std::round(lower);
    }
}

// The mark box over a rising bar's top face, or under a hanging bar, and the line to it.
void layoutMark(const MarkSettings& marks, const QString& text, double depth, BarGeometry& g) {
    const QSizeF box = markBoxSize(marks, text);
    const double arrow = std::max(0, marks.arrowLength);
    const double x0 = g.front.left();
    const double x1 = g.front.right();
    if (g.hanging) {
        const QPointF anchor(std::round((x0 + x1) / 2), g.front.bottom());
        const double boxTop = anchor.y() + arrow;
        g.mark =
            QRectF(anchor.x() - std::round(box.width() / 2), boxTop, box.width(), box.height());
        if (arrow > 0)
            g.arrow = QLineF(anchor, QPointF(anchor.x(), boxTop));
    } else {
        // The anchor is the middle of the top face, half the depth to the right and up. The
        // vertical half is rounded as in layoutScale(), which reserved the room with it.
        const QPointF anchor(std::round((x0 + x1) / 2 + depth / 2),
                             g.front.top() - std::round(depth / 2));
        const double boxBottom = anchor.y() - arrow;
        g.mark = QRectF(anchor.x() - std::round(box.width() / 2), boxBottom - box.height(),
                        box.width(), box.height());
        if (arrow > 0)
            g.arrow = QLineF(anchor, QPointF(anchor.x(), boxBottom));
    }
}

// One bar's box, mark and label. The series share each category's room side by side.
BarGeometry layoutBar(const ChartSettings& settings, const BarSeriesList& series, int seriesIndex,
                      int index, const ChartLayout& layout) {
    const BarSeries& s = *series[static_cast<std::size_t>(seriesIndex)];
    const ChartGeometry& c = layout.chart;
    BarGeometry g;
    g.valid = true;
    g.zeroY = c.zeroY;

    const double room = layout.room;
    const double groupWidth = room * std::clamp(s.settings().barWidthPercent, 0, 100) / 100.0;
    const double barWidth = groupWidth / static_cast<double>(series.size());
    const double groupLeft = c.frontPlane.left() + index * room + (room - groupWidth) / 2;
    // Series with the same width percentage round the same shared edge, so their bars touch
    // without gap or overlap: a room of 100 at 70 percent with two series gives 15 to 50 and 50 to
    // 85.
    const double x0 = std::round(groupLeft + seriesIndex * barWidth);
    const double x1 = std::round(groupLeft + (seriesIndex + 1) * barWidth);

    const double value = finiteOrZero(s.point(index).value);
    // y grows downwards: with zero at 190 and 5 pixels per unit, the value 6 ends at 160 and -10
    // at 240.
    const double end = std::round(c.zeroY - value * c.pixelsPerUnit);
    const double top = std::min(end, c.zeroY);
    const double bottom = std::max(end, c.zeroY);
    // Decided by the value, as in layoutScale(), so a tiny negative bar rounded to no height still
    // has its mark below.
    g.hanging = value < 0;
    g.front = QRectF(x0, top, x1 - x0, bottom - top);

    const double d = c.depth;
    g.back = g.front.translated(d, -d);
    if (d > 0) {
        g.top << QPointF(x0, top) << QPointF(x1, top) << QPointF(x1 + d, top - d)
              << QPointF(x0 + d, top - d);
        g.side << QPointF(x1, top) << QPointF(x1 + d, top - d) << QPointF(x1 + d, bottom - d)
               << QPointF(x1, bottom);
    }
    layoutMark(s.settings().marks, s.markText(index), d, g);

    // The label spans the category's whole room, so each series yields the same rectangle for a
    // given index.
    const double left = std::round(c.frontPlane.left() + index * room);
    const double right = std::round(c.frontPlane.left() + (index + 1) * room);
    g.label = QRectF(left, c.frontPlane.bottom() + labelGap, right - left,
                     textHeight(settings.bottomAxis.labelFont));
    return g;
}

} // namespace

QFont layoutFont(const QFont& font) {
    // A font already sized in pixels passes unchanged. Points are converted at 96 pixels per inch,
    // so 9 pt becomes 12 pixels whatever the device's resolution.
    if (font.pixelSize() > 0 || font.pointSizeF() <= 0)
        return font;
    QFont pixels = font;
    pixels.setPixelSize(
        std::max(1, static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0))));
    return pixels;
}

// An index out of range gives a default BarGeometry, without the valid flag that layoutBar() sets.
// The range is checked per series, since series may differ in their number of points.
BarGeometry ChartLayout::bar(int series, int index) const {
    if (series < 0 || series >= static_cast<int>(bars.size()))
        return BarGeometry();
    const std::vector<BarGeometry>& points = bars[static_cast<std::size_t>(series)];
    if (index < 0 || index >= static_cast<int>(points.size()))
        return BarGeometry();
    return points[static_cast<std::size_t>(index)];
}

ChartLayout layoutChart(const ChartSettings& settings, const BarSeriesList& series,
                        const QSizeF& size) {
    ChartLayout layout;
    layout.size = size;
    layoutFrame(settings, layout);
    layoutScale(series, layout);
    layout.bars.resize(series.size());
    for (std::size_t si = 0; si < series.size(); ++si) {
        const int count = series[si]->count();
        for (int i = 0; i < count; ++i)
            layout.bars[si].push_back(layoutBar(settings, series, static_cast<int>(si), i, layout));
    }
    return layout;
}

} // namespace talviren
