#pragma once
// The chart-level settings of a bar chart, as plain copyable values: the panel colour, the
// title and its band, the depth of the 3D boxes and the look of the labels under the bars.
// Copying a chart's look into another chart is copying this value; two charts look alike
// when their settings compare equal (and their series do). The series, their settings and
// their points live in BarSeries.
//
// The rest of a chart's look is the kit's own and not a setting: the panel is painted flat,
// with neither bevel nor walls; the boxes are seen in an orthogonal projection, the depth
// going up and to the right; no legend and no value axis are drawn; the content keeps four
// pixels from the panel's edges; nothing is clipped to the plot, so marks may pass its edge.
// The chart neither zooms nor pans.

#include "desktop/fonts.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace talviren {

// The title: one line centred on a band that spans the chart's width inside its margins.
struct TitleSettings {
    QString text; // empty: no title and no band
    QFont font = arialFont(12, true);
    QColor color = QColor(0, 0, 0);
    // The band behind the title; a transparent colour leaves the panel showing.
    QColor bandColor = QColor(Qt::transparent);

    bool operator==(const TitleSettings&) const = default;
};

// The labels of the points, one under each bar.
struct BottomAxisSettings {
    QFont labelFont = arialFont(11);
    QColor labelColor = QColor(0, 0, 0);

    bool operator==(const BottomAxisSettings&) const = default;
};

struct ChartSettings {
    QColor panelColor = QColor(240, 240, 240);
    TitleSettings title;
    int depthPercent = 15; // depth of the 3D boxes, in percent of the plot's smaller side
    BottomAxisSettings bottomAxis;

    bool operator==(const ChartSettings&) const = default;
};

} // namespace talviren
