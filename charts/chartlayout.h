#pragma once
// Where every part of a bar chart goes in a box of a given size: the title band, the plot
// and its front plane, the value scale, and for each point its 3D box, its mark with the
// line to it and its label. layoutChart() computes it once per drawing from the chart's
// settings and series; the painters (chartpainters.h) and the geometry the chart shows its
// tests read the same layout. Everything is in logical pixels at 96 dpi, relative to the
// box's top-left corner; fonts given in points are turned into their pixel height at that
// resolution, so screen and paper lay out alike.

#include "charts/barseries.h"
#include "charts/chartsettings.h"

#include <QFont>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <vector>

namespace talviren {

// Where one bar and its mark and label go.
struct BarGeometry {
    bool valid = false;   // false: no such series or point
    bool hanging = false; // a negative value, drawn down from the zero line
    QRectF front;         // the front face (zero height for a value of zero)
    QPolygonF top;        // the top face; empty without depth
    QPolygonF side;       // the right side face; empty without depth
    QRectF back;          // the back face (hidden behind the others when there is depth)
    QRectF mark;          // the mark box
    QLineF arrow;         // from the bar's end to the mark box; null when there is none
    QRectF label;         // the label's box, under the bar
    double zeroY = 0.0;   // the zero line, on the front plane
};

// The chart's parts.
struct ChartGeometry {
    QRectF titleBand;   // empty without a title
    QRectF plot;        // the whole plot area, depth included
    QRectF frontPlane;  // the plot's front plane: bars stand on it
    double depth = 0.0; // 3D offset, right and up, in pixels
    double zeroY = 0.0;
    double pixelsPerUnit = 0.0; // value scale; 0 when all values are zero
};

using BarSeriesList = std::vector<std::unique_ptr<BarSeries>>;

struct ChartLayout {
    QSizeF size;
    ChartGeometry chart;
    int categories = 1;                         // points of the longest series, at least one
    double room = 0;                            // width of the front plane per category
    std::vector<std::vector<BarGeometry>> bars; // [series][point]

    // The bar's geometry; an invalid one outside the series and their points.
    BarGeometry bar(int series, int index) const;
};

ChartLayout layoutChart(const ChartSettings& settings, const BarSeriesList& series,
                        const QSizeF& size);

// The font as the layout measures and draws it: a point size becomes its pixel height at
// 96 dpi.
QFont layoutFont(const QFont& font);

} // namespace talviren
