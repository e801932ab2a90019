#pragma once
// The chart-level settings of a bar chart, as plain copyable values: the panel, the title
// band, the 3D view, the walls, the legend, the five axes, the mouse permissions and the
// margins. Copying a chart's look into another chart is copying this value; two charts
// look alike when their settings compare equal (and their series do). The series, their
// settings and their points live in BarSeries.

#include "widgets/fonts.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>

namespace talviren {

// The outer bevel drawn around the panel.
enum class BevelStyle { None, Raised, Lowered };

struct AxisSettings {
    bool visible = true; // false hides the whole axis: line, labels, ticks, grid
    QFont labelFont = arialFont(11);
    QColor labelColor = QColor(0, 0, 0);
    bool lineVisible = false; // the axis line along the plot's edge
    QColor lineColor = QColor(0, 0, 0);
    bool gridVisible = false; // value axes only: a line across the back at each tick
    QColor gridColor = QColor(192, 192, 192);

    bool operator==(const AxisSettings&) const = default;
};

struct TitleSettings {
    bool visible = true;
    QString text;
    QFont font = arialFont(12, true);
    QColor color = QColor(0, 0, 0);
    // The band behind the title; a transparent colour leaves the panel showing.
    QColor bandColor = QColor(Qt::transparent);
    // true: the band is fitted around the text; false: it spans the chart's width
    // inside the margins.
    bool adjustFrame = true;
    bool frameVisible = false;
    QColor frameColor = QColor(0, 0, 0);

    bool operator==(const TitleSettings&) const = default;
};

// A vertical gradient over the whole panel, drawn instead of the flat panel colour.
struct GradientSettings {
    bool visible = false;
    QColor startColor = QColor(255, 255, 255); // top
    QColor endColor = QColor(192, 192, 192);   // bottom

    bool operator==(const GradientSettings&) const = default;
};

namespace chartdefaults {
inline AxisSettings hiddenAxis() {
    AxisSettings axis;
    axis.visible = false;
    return axis;
}
} // namespace chartdefaults

struct ChartSettings {
    QColor panelColor = QColor(240, 240, 240);
    BevelStyle bevelOuter = BevelStyle::Raised;
    int bevelWidth = 1;
    GradientSettings gradient;

    TitleSettings title;

    bool view3D = true;
    // Only the orthogonal projection is drawn (the depth goes up and to the right at
    // 45 degrees); the flag is kept so that copies carry it.
    bool orthogonal = true;
    int depthPercent = 15; // depth of the 3D boxes, in percent of the plot's smaller side
    bool view3DWalls = true;
    QColor wallColor = QColor(255, 255, 255);

    bool legendVisible = true; // lists the points of the first series at the right

    AxisSettings leftAxis;   // values
    AxisSettings bottomAxis; // point labels
    AxisSettings topAxis = chartdefaults::hiddenAxis();
    AxisSettings rightAxis = chartdefaults::hiddenAxis();
    AxisSettings depthAxis =
        chartdefaults::hiddenAxis(); // kept for copies; the kit draws no depth axis

    // Mouse permissions; the kit itself neither zooms nor pans, it only keeps the flags.
    bool zoomAllowed = true;
    bool panningAllowed = true;
    // true clips bars and marks to the plot rectangle.
    bool clipPoints = true;
    // Room between the panel's edge (inside the bevel) and the chart's content, in pixels.
    QMargins margins = QMargins(4, 4, 4, 4);

    bool operator==(const ChartSettings&) const = default;
};

} // namespace talviren
