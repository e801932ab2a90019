#pragma once
// The painters of a bar chart, each drawing one part from the layout (chartlayout.h) in
// the layout's logical pixels: the panel and the title, the bars, the marks, and the
// labels under the bars. BarChart::render() calls them in this order, so that the marks
// stand in front of the bars, on a painter without antialiasing and without a pen.

#include "charts/chartlayout.h"

class QPainter;

namespace talviren {

void paintPanelAndTitle(QPainter& painter, const ChartSettings& settings,
                        const ChartLayout& layout);
// Left to right, each box back, top, side, front.
void paintBars(QPainter& painter, const BarSeriesList& series, const ChartLayout& layout);
void paintMarks(QPainter& painter, const BarSeriesList& series, const ChartLayout& layout);
// The first series' labels.
void paintCaptions(QPainter& painter, const ChartSettings& settings, const BarSeriesList& series,
                   const ChartLayout& layout);

} // namespace talviren
