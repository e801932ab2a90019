/*
 * Sets up a result chart and fills it from a CompositionResult. configureCompositionChart() runs
 * first and returns the series that fillCompositionChart() later takes; kCompartments decides
 * which bars appear and in what order.
 */
#include "assessment/compositionchart.h"

#include "charts/barchart.h"
#include "charts/barseries.h"
#include "desktop/fonts.h"
#include "product/palette.h"

namespace talviren {
namespace {

struct Compartment {
    const char* label;
    QColor color;
    // A pointer to member, so one loop can read a different field of the result for each bar.
    double CompositionResult::*member;
};

// The order here must match the order of the marks passed to fillCompositionChart(), which pairs
// them by index. A fourth entry would also need a longer marks array.
const Compartment kCompartments[] = {
    {"MAIGRE", QColor(palette::kDryLeanMassBar), &CompositionResult::dryLeanMass},
    {"EAU", QColor(palette::kWaterBar), &CompositionResult::totalWater},
    {"GRASSE", QColor(palette::kFatMassBar), &CompositionResult::fatMass},
};

ChartSettings compositionChartSettings(const QString& title) {
    ChartSettings s;
    s.panelColor = QColor(palette::kChartPanel);
    s.title.text = title;
    s.title.font = arialFont(16, true);
    s.title.color = QColor(palette::kChartTitle);
    s.title.bandColor = QColor(palette::kChartTitleBand);
    s.depthPercent = 12;
    s.bottomAxis.labelFont = arialFont(11);
    s.bottomAxis.labelColor = QColor(palette::kChartAxisLabels);
    return s;
}

BarSeriesSettings compositionSeriesSettings() {
    BarSeriesSettings s;
    s.barWidthPercent = 80;
    s.marks.style = MarkStyle::Percent;
    s.marks.backgroundColor = QColor(palette::kMarkBackground);
    s.marks.frameColor = QColor(palette::kMarkFrame);
    s.marks.font = arialFont(11);
    s.marks.fontColor = QColor(palette::kMarkText);
    s.marks.arrowLength = 20;
    s.marks.arrowColor = QColor(palette::kMarkArrow);
    return s;
}

} // namespace

BarSeries* configureCompositionChart(BarChart& chart, const QString& title) {
    chart.setSettings(compositionChartSettings(title));
    auto series = std::make_unique<BarSeries>();
    series->setSettings(compositionSeriesSettings());
    // The chart takes over the series, so callers use the pointer addSeries() returns.
    return chart.addSeries(std::move(series));
}

void fillCompositionChart(BarSeries& series, const CompositionResult& result,
                          const std::array<std::string, 3>& marks) {
    QList<BarPoint> points;
    QStringList texts;
    // For i = 1 the bar is "EAU", its height result.totalWater and its text marks[1].
    for (std::size_t i = 0; i < std::size(kCompartments); ++i) {
        const Compartment& c = kCompartments[i];
        points.append(BarPoint{QString::fromLatin1(c.label), result.*c.member, c.color});
        // The callback below captures this list by value, so it can be called after this function
        // has returned; an index outside the list gives an empty text.
        texts.append(QString::fromStdString(marks[i]));
    }
    // Points and marks in one step: the chart repaints once, never half filled.
    series.setPoints(points, [texts](const BarSeries&, int index) { return texts.value(index); });
}

} // namespace talviren
