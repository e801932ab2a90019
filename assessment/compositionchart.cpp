#include "assessment/compositionchart.h"

#include "charts/barchart.h"
#include "charts/barseries.h"
#include "desktop/fonts.h"
#include "product/product.h"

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
    s.panelColor = QColor(product::kWindowColor);
    s.title.text = title;
    s.title.font = arialFont(16, true);
    s.title.color = Qt::white;
    s.title.bandColor = QColor(product::kWindowColor);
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
                          const std::array<std::string, 3>& marks) {
    QList<BarPoint> points;
    QStringList texts;
    for (std::size_t i = 0; i < std::size(kCompartments); ++i) {
        const Compartment& c = kCompartments[i];
        points.append(BarPoint{QString::fromLatin1(c.label), result.*c.member, c.color});
        texts.append(QString::fromStdString(marks[i]));
    }
    // Points and marks in one step: the chart repaints once, never half filled.
    series.setPoints(points, [texts](const BarSeries&, int index) { return texts.value(index); });
}

} // namespace talviren
