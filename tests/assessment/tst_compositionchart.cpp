// The result charts: the three compartments with their colours and percent marks, refills
// that replace, the look sampled where the chart itself places its bars.

#include "assessment/compositionchart.h"
#include "charts/barchart.h"
#include "charts/barseries.h"
#include "core/calculation.h"
#include "core/composition.h"
#include "desktop/fonts.h"
#include "product/palette.h"

#include "../support/colours.h"
#include "../support/examplerows.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QTest>

#include <memory>

using namespace talviren;

// Lets a whole CompositionResult travel through a test data column: addColumn and QFETCH store and
// fetch it through Qt's meta-type system.
Q_DECLARE_METATYPE(talviren::CompositionResult)

namespace {

// Takes height before weight, while humeWater takes weight before height. Both are plain ints, so
// a swapped call compiles without a warning: hume(kMale, 170, 70) is 170 cm and 70 kg. The weight
// goes in twice, once for the water and once to split the body around it.
CompositionResult hume(std::string_view sex, int H, int W) {
    return compositionFromWater(humeWater(sex, W, H), W);
}
// Same order as hume(), with the age last; watsonWater again wants the weight first.
CompositionResult watson(std::string_view sex, int H, int W, int A) {
    return compositionFromWater(watsonWater(sex, W, H, A), W);
}

// Fills the chart as the main window does, with the marks the calculation gives result.
void fill(BarSeries& series, const CompositionResult& result, const char* separator = ",") {
    RegionalSettings regional = RegionalSettings::french();
    regional.decimalSeparator = separator;
    // The result always goes in the first, Hume, place of describeResults and an empty one in the
    // second, so humeMarks is the right field to read even when the result came from the Watson
    // formula.
    fillCompositionChart(series, result, describeResults(result, {}, regional).humeMarks);
}

// Reads the texts the series itself reports, in point order, so a comparison covers the count and
// the order of the marks as well as their wording.
QStringList marks(const BarSeries& series) {
    QStringList texts;
    for (int i = 0; i < series.count(); ++i)
        texts << series.markText(i);
    return texts;
}

const QColor kPanel(palette::kChartPanel);
// Indexed by point number, so the order must stay that of the filled series: 0 dry lean mass, 1
// water, 2 fat.
const QColor kColours[] = {QColor(palette::kDryLeanMassBar), QColor(palette::kWaterBar),
                           QColor(palette::kFatMassBar)};

} // namespace

// Each test builds its own Chart, so no points or settings pass from one test to the next and they
// can run singly or in any order. A slot ending in _data supplies the rows for the slot of the
// same name.
class TestCompositionChart : public QObject {
    Q_OBJECT

    // A chart as the main window has it, 201 x 313.
    struct Chart {
        // Must stay declared before series: members are initialised in declaration order, and the
        // constructor hands this chart to configureCompositionChart to obtain the series pointer.
        BarChart chart;
        BarSeries* series;
        Chart() : series(configureCompositionChart(chart, QStringLiteral("Formule de HUME"))) {
            chart.resize(201, 313);
        }
    };

private Q_SLOTS:
    // The look of a result chart, setting by setting.
    void theProgramsLook() {
        Chart c;
        const ChartSettings& s = c.chart.settings();
        QCOMPARE(s.panelColor, kPanel);
        QCOMPARE(s.title.text, QStringLiteral("Formule de HUME"));
        QCOMPARE(s.title.font.pixelSize(), 16);
        QVERIFY(s.title.font.bold());
        QCOMPARE(s.title.font.families(), arialFont(16).families());
        QCOMPARE(s.title.color, QColor(palette::kChartTitle));
        QCOMPARE(s.title.bandColor, QColor(palette::kChartTitleBand));
        QCOMPARE(s.depthPercent, 12);
        QCOMPARE(s.bottomAxis.labelFont.pixelSize(), 11);
        QVERIFY(!s.bottomAxis.labelFont.bold());
        QCOMPARE(s.bottomAxis.labelColor, QColor(palette::kChartAxisLabels));

        // The set-up call has already put its one series in the chart; the fixture adds none
        // itself.
        QCOMPARE(c.chart.seriesCount(), 1);
        const BarSeriesSettings& b = c.series->settings();
        QCOMPARE(b.barWidthPercent, 80);
        QCOMPARE(b.marks.style, MarkStyle::Percent);
        QCOMPARE(b.marks.backgroundColor, QColor(palette::kMarkBackground));
        QCOMPARE(b.marks.frameColor, QColor(palette::kMarkFrame));
        QCOMPARE(b.marks.font.pixelSize(), 11);
        QCOMPARE(b.marks.font.families(), arialFont(b.marks.font.pixelSize()).families());
        QCOMPARE(b.marks.fontColor, QColor(palette::kMarkText));
        QCOMPARE(b.marks.arrowLength, 20);
        QCOMPARE(b.marks.arrowColor, QColor(palette::kMarkArrow));
    }

    void marksOfTheWorkedExamples_data() {
        QTest::addColumn<CompositionResult>("result");
        QTest::addColumn<QStringList>("expected");
        for (const examples::WorkedExample& e : examples::kWorkedExamples) {
            QTest::addRow("%s, Hume", e.name)
                << examples::humeResult(e) << examples::texts(e.humeMarks);
            QTest::addRow("%s, Watson", e.name)
                << examples::watsonResult(e) << examples::texts(e.watsonMarks);
        }
        // With nothing to take a share of, each compartment is marked 100 % instead of showing the
        // outcome of a division by zero.
        QTest::newRow("zeros") << CompositionResult{} << QStringList{"100 %", "100 %", "100 %"};
    }
    void marksOfTheWorkedExamples() {
        QFETCH(CompositionResult, result);
        QFETCH(QStringList, expected);
        Chart c;
        fill(*c.series, result);
        QCOMPARE(c.series->count(), 3);
        const QString labels[] = {"MAIGRE", "EAU", "GRASSE"};
        const double values[] = {result.dryLeanMass, result.totalWater, result.fatMass};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(c.series->point(i).label, labels[i]);
            // QCOMPARE compares doubles with a small relative tolerance, so this accepts rounding
            // noise but not a value rounded to the two decimals of its mark.
            QCOMPARE(c.series->point(i).value, values[i]);
            QCOMPARE(c.series->pointColor(i), kColours[i]);
        }
        QCOMPARE(marks(*c.series), expected);
        // A copy of the series, as the report takes it, keeps the same marks.
        QCOMPARE(marks(*c.series->clone()), expected);
        QCOMPARE(c.chart.accessibleName(), QStringLiteral("Formule de HUME"));
        // The description repeats the marks in bar order, for example "MAIGRE 21,07 %; EAU 56,97
        // %; GRASSE 21,97 %", so it has to follow each refill. The three texts go to a single
        // arg() call, which does not search inserted text for further place markers.
        QCOMPARE(c.chart.accessibleDescription(), QStringLiteral("MAIGRE %1; EAU %2; GRASSE %3")
                                                      .arg(expected[0], expected[1], expected[2]));
    }

    void theSeparatorIsTheRegionalOne() {
        Chart c;
        fill(*c.series, hume(kMale, 170, 70), ".");
        // The water is 39.875636 kg of 70 kg, which is 56.965 % and is shown as 56.97 %. Each mark
        // is rounded on its own, so the three add up to 100.01 here; a check for a sum of exactly
        // 100 would fail.
        QCOMPARE(marks(*c.series), QStringList({"21.07 %", "56.97 %", "21.97 %"}));
    }

    // The chart shows the marks it is handed, whatever the values.
    void showsTheMarksItIsGiven() {
        Chart c;
        // These marks deliberately disagree with the result, whose water share is 56.97 %. A
        // series that worked out its own percentages would show that instead of "2 %", while the
        // point's value must still come from the result.
        fillCompositionChart(*c.series, hume(kMale, 170, 70), {"1 %", "2 %", "97 %"});
        QCOMPARE(marks(*c.series), QStringList({"1 %", "2 %", "97 %"}));
        QCOMPARE(c.series->point(1).value, 39.875636);
    }

    void refillsReplaceThePoints() {
        Chart c;
        QCOMPARE(c.series->count(), 0);
        QCOMPARE(c.chart.accessibleDescription(), QString());
        fill(*c.series, hume(kMale, 170, 70));
        // The same result a second time: points that were appended instead of replaced would make
        // six.
        fill(*c.series, hume(kMale, 170, 70));
        QCOMPARE(c.series->count(), 3);
        fill(*c.series, CompositionResult{});
        QCOMPARE(c.series->count(), 3);
        QCOMPARE(c.series->point(1).value, 0.0);
    }

    // A refill is one change: the chart repaints once, and whoever hears the change finds
    // the three points with their marks already in place.
    void aRefillIsOneChange() {
        Chart c;
        // Filled before the signal is connected, so this first change is not counted and the next
        // fill has old points to replace.
        fill(*c.series, hume(kMale, 170, 70));
        QStringList seen;
        int changes = 0;
        connect(c.series, &BarSeries::changed, this, [&] {
            ++changes;
            // Read inside the slot, at the moment of the signal. Reading the marks after fill()
            // returns would also pass if the signal came before they were set.
            seen = marks(*c.series);
        });
        const examples::WorkedExample& small = examples::kWorkedExamples[3];
        fill(*c.series, examples::watsonResult(small));
        QCOMPARE(changes, 1);
        QCOMPARE(seen, examples::texts(small.watsonMarks));
    }

    void barsStandInTheirColours() {
        Chart c;
        fill(*c.series, hume(kMale, 170, 70));
        const QImage image = c.chart.grab().toImage();
        for (int i = 0; i < 3; ++i) {
            // Series 0, point i, in the widget's own coordinates. They serve directly as pixel
            // positions in the grab as long as the device pixel ratio is 1.
            const BarGeometry g = c.chart.barGeometry(0, i);
            QVERIFY(g.valid);
            QVERIFY(!g.hanging);
            // Bars fade from their colour at the top to white at the foot. Both samples lie two
            // pixels inside the front face, clear of its edges, and the tolerance of 24 allows for
            // the part of the fade already passed there.
            const QPointF top(g.front.center().x(), g.front.top() + 2);
            const QPointF foot(g.front.center().x(), g.front.bottom() - 2);
            QVERIFY2(near(image.pixelColor(top.toPoint()), kColours[i], 24),
                     qPrintable(QString::number(i) + image.pixelColor(top.toPoint()).name() + " " +
                                QString::number(g.front.top()) + "," +
                                QString::number(g.front.bottom())));
            QVERIFY2(near(image.pixelColor(foot.toPoint()), Qt::white, 24),
                     qPrintable(image.pixelColor(foot.toPoint()).name()));
            // Each mark stands above its rising bar.
            QVERIFY(g.mark.bottom() <= g.front.top());
        }
        // The panel colour between the title band and the tallest bar's mark, at the left.
        QCOMPARE(image.pixelColor(2, 156), kPanel);
    }

    void aNegativeBarHangsBelowZeroWithItsMarkUnder() {
        Chart c;
        // Dry lean mass and water come to about 26.37 kg, more than the weight of 25 kg, so the
        // fat mass is about -1.37 kg and its bar has to hang.
        fill(*c.series, watson(kFemale, 142, 25, 0));
        const QImage image = c.chart.grab().toImage();
        const BarGeometry fat = c.chart.barGeometry(0, 2);
        QVERIFY(fat.hanging);
        // Y grows downwards, so a hanging bar starts at the zero line and its mark lies at a
        // larger y than its lower end. Half a pixel is allowed for rounding.
        QVERIFY(fat.front.top() >= fat.zeroY - 0.5);
        QVERIFY(fat.mark.top() >= fat.front.bottom());
        // The hanging bar is drawn: about 1.37 kg is tall enough to show, and its middle is
        // neither the panel nor white.
        QVERIFY2(fat.front.height() >= 3, qPrintable(QString::number(fat.front.height())));
        const QColor inside = image.pixelColor(fat.front.center().toPoint());
        QVERIFY2(!near(inside, kPanel, 24) && !near(inside, Qt::white, 24),
                 qPrintable(inside.name()));
        // An exact match, so it holds only while no stroke of the mark's text covers the centre
        // pixel.
        QCOMPARE(image.pixelColor(fat.mark.center().toPoint()), QColor(palette::kMarkBackground));
        const BarGeometry water = c.chart.barGeometry(0, 1);
        QVERIFY(!water.hanging);
        // The water bar is measured against the zero line taken from the fat bar: rising and
        // hanging bars must share one line.
        QVERIFY(water.front.bottom() <= fat.zeroY + 0.5);
    }

    // Both charts of every worked example, side by side as on the window; written to
    // $TALVIREN_RENDER_DIR when it is set, for a look.
    void renderWorkedExamples_data() {
        QTest::addColumn<int>("example");
        // The row carries an index into kWorkedExamples, so the example type itself needs no
        // meta-type declaration.
        for (std::size_t i = 0; i < examples::kWorkedExamples.size(); ++i)
            QTest::newRow(examples::kWorkedExamples[i].name) << int(i);
    }
    void renderWorkedExamples() {
        QFETCH(int, example);
        const examples::WorkedExample& e = examples::kWorkedExamples[std::size_t(example)];
        Chart left, right;
        // The fixture titles every chart for Hume, so the Watson one is renamed here.
        right.chart.setTitleText(QStringLiteral("Formule de WATSON"));
        fill(*left.series, examples::humeResult(e));
        fill(*right.series, examples::watsonResult(e));
        QImage image(393, 313, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, and the checks below compare against the panel
        // colour.
        image.fill(kPanel);
        QPainter painter(&image);
        // The charts overlap: the right one starts at x = 192 and the left one is 201 wide, so
        // columns 192 to 200 belong to both. The left chart is drawn last and covers them; the
        // other order would change the picture. The total width is 192 + 201 = 393.
        right.chart.render(painter, QRectF(192, 0, 201, 313));
        left.chart.render(painter, QRectF(0, 0, 201, 313));
        painter.end();
        // In both charts, every rising bar of some height shows its colour at its end and
        // white at its foot; a hanging one is not the panel.
        const std::pair<const Chart*, QRectF> charts[] = {{&left, QRectF(0, 0, 201, 313)},
                                                          {&right, QRectF(192, 0, 201, 313)}};
        int checked = 0;
        for (const auto& [chart, place] : charts) {
            for (int i = 0; i < 3; ++i) {
                // Passing the rectangle gives positions within the shared image. It must equal the
                // one used in render(), or the samples miss the bars.
                const BarGeometry g = chart->chart.barGeometry(0, i, place);
                QVERIFY(g.valid);
                // In a very low bar the two samples cross: at a height of 3, two pixels below the
                // top is already lower than two pixels above the foot.
                if (g.front.height() < 6)
                    continue;
                const int x = int(g.front.center().x());
                if (g.hanging) {
                    QVERIFY(!near(image.pixelColor(x, int(g.front.center().y())), kPanel, 24));
                } else {
                    const QColor end = image.pixelColor(x, int(g.front.top()) + 2);
                    const QColor foot = image.pixelColor(x, int(g.front.bottom()) - 2);
                    QVERIFY2(near(end, kColours[i], 24), qPrintable(end.name()));
                    QVERIFY2(near(foot, Qt::white, 24), qPrintable(foot.name()));
                }
                ++checked;
            }
        }
        // Up to six bars can be checked; requiring four keeps the test from passing because low
        // bars were skipped.
        QVERIFY(checked >= 4);
        const QString dir = qEnvironmentVariable("TALVIREN_RENDER_DIR");
        // Reached only when the checks above pass, since a failed QVERIFY leaves the function. The
        // directory must already exist: save() does not create it, and the test then fails.
        if (!dir.isEmpty())
            QVERIFY(image.save(dir + QStringLiteral("/charts-") + QTest::currentDataTag() +
                               QStringLiteral(".png")));
    }
};

// Supplies a main() with the QApplication that the chart widgets need before they can be
// constructed.
QTEST_MAIN(TestCompositionChart)
#include "tst_compositionchart.moc"
