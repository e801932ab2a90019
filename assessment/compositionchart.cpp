#include "assessment/compositionchart.h"

#include "assessment/windowcolor.h"
#include "core/numbertext.h"
#include "widgets/barchart.h"
#include "widgets/barseries.h"
#include "widgets/fonts.h"

namespace talviren {
namespace {

const QColor kMarkBackground(255, 255, 183);

struct Compartment {
    const char* label;
    QColor color;
    double CompositionResult::*member;
};

const Compartment kCompartments[] = {
    {"MAIGRE", QColor(255, 128, 0), &CompositionResult::dryLeanMass},
    {"EAU", QColor(255, 128, 128), &CompositionResult::totalWater},
    {"GRASSE", QColor(168, 0, 0), &CompositionResult::fatMass},
};

ChartSettings compositionChartSettings(const QString& title) {
    ChartSettings s;
    s.panelColor = kWindowColor;
    s.title.text = title;
    s.title.font = arialFont(16, true);
    s.title.color = Qt::white;
    s.title.bandColor = kWindowColor;
    s.depthPercent = 12;
    s.bottomAxis.labelFont = arialFont(11);
    s.bottomAxis.labelColor = Qt::white;
    return s;
}

BarSeriesSettings compositionSeriesSettings() {
    BarSeriesSettings s;
    s.barWidthPercent = 80;
    s.marks.style = MarkStyle::Percent;
    s.marks.backgroundColor = kMarkBackground;
    s.marks.frameColor = Qt::black;
    s.marks.font = arialFont(11);
    s.marks.fontColor = Qt::black;
    s.marks.arrowLength = 20;
    s.marks.arrowColor = Qt::white;
    return s;
}

} // namespace

BarSeries* configureCompositionChart(BarChart& chart, const QString& title) {
    chart.setSettings(compositionChartSettings(title));
    auto series = std::make_unique<BarSeries>();
    series->setSettings(compositionSeriesSettings());
    return chart.addSeries(std::move(series));
}

void fillCompositionChart(BarSeries& series, const CompositionResult& result,
                          const QString& decimalSeparator) {
    const std::string separator = decimalSeparator.toStdString();
    QList<BarPoint> points;
    QStringList marks;
    for (const Compartment& c : kCompartments) {
        const double value = result.*c.member;
        points.append(BarPoint{QString::fromLatin1(c.label), value, c.color});
        marks.append(QString::fromStdString(percentText(
            markPercent(value, result.dryLeanMass, result.totalWater, result.fatMass), separator)));
    }
    // Points and marks in one step: the chart repaints once, never half filled.
    series.setPoints(points, [marks](const BarSeries&, int index) { return marks.value(index); });
}

} // namespace talviren
