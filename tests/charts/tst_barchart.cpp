// The bar-chart kit: settings values, series and their marks, the drawing (pixels sampled
// where the chart's own geometry says its parts are), rendering onto images and PDF, the
// accessible texts and the mouse hooks.

#include "charts/barchart.h"
#include "desktop/failure.h"
#include "desktop/fonts.h"

#include "../support/colours.h"
#include "../support/eventloop.h"
#include "../support/standinwindowsprinter.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

using namespace talviren;

using ChartEdit = std::function<void(ChartSettings&)>;
using SeriesEdit = std::function<void(BarSeriesSettings&)>;
using ChartSetter = std::function<void(talviren::BarChart&)>;
// Exercises bar charts from their settings values through to what ends up on screen, image, PDF
// page and accessibility interface. Data-driven tests pass small functions through the row tables,
// which is why the std::function types are declared as metatypes. The drawing tests build a chart
// with kitChart(), ask it for its ChartGeometry and BarGeometry, and sample pixels at the places
// those give, so a layout change moves the samples along. Series announce changes to the chart,
// and the chart in turn to its listeners, so many tests count signals to prove that equal values
// stay silent. Expected mark texts need the French default locale that initTestCase() installs.
Q_DECLARE_METATYPE(ChartEdit)
Q_DECLARE_METATYPE(SeriesEdit)
Q_DECLARE_METATYPE(ChartSetter)

namespace {

// The kit's tests use a look of their own, unlike the program's (whose look is checked with
// the result charts): a chart's parts are found through its geometry, not through values
// the program happens to use.
const QColor panelColour(40, 60, 90);
// The three point colours differ clearly from one another, from the panel and from white, so a
// sample taken from the wrong bar or from the background fails its comparison.
const QColor blue(0, 150, 255);
const QColor green(110, 200, 60);
const QColor purple(130, 30, 160);
const QColor markBackground(230, 230, 255);
const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
// Pixel indices run to 200 and 312 here, which is why corner checks use (200, 312) for the last
// pixel.
const QSize screenSize(201, 313);
// A share of the plot's smaller side, not of the widget: resultChartGeometry() recomputes the
// depth from this with the same rounding.
constexpr int kDepthPercent = 10;
// Share of the room one bar gets, where the room is the front plane's width divided by the number
// of points; a room of 60 pixels gives a bar of 36.
constexpr int kBarWidthPercent = 60;
// Length in the chart's own pixels of the line between a bar and its mark; renderScaled() enlarges
// it along with the rest.
constexpr int kArrowLength = 16;

// A filled 3D bar chart with every part the kit draws: title band, bottom labels, gradient
// bars without outline, percent marks on lines.
ChartSettings kitChartSettings(const QString& title = QStringLiteral("Left chart")) {
    ChartSettings s;
    s.panelColor = panelColour;
    s.title.text = title;
    s.title.font = arialFont(16, true);
    s.title.color = white;
    // The band has the panel's colour, so it melts into the dark panel and shows as a separate
    // strip once a test turns the panel white.
    s.title.bandColor = panelColour;
    s.depthPercent = kDepthPercent;
    s.bottomAxis.labelFont = arialFont(11);
    s.bottomAxis.labelColor = white;
    return s;
}

// The series half of the kit's look. The mark box has a pale blue background rather than pure
// white, so a sample inside it can be told from the white line and from a white panel.
BarSeriesSettings kitSeriesSettings() {
    BarSeriesSettings b;
    b.barWidthPercent = kBarWidthPercent;
    b.marks.style = MarkStyle::Percent;
    b.marks.backgroundColor = markBackground;
    b.marks.frameColor = black;
    b.marks.font = arialFont(11);
    b.marks.fontColor = black;
    b.marks.arrowLength = kArrowLength;
    b.marks.arrowColor = white;
    return b;
}

// Clears first, so a second call replaces the points instead of making six of them. The labels,
// colours and order are fixed: tests rely on index 0 being blue ONE, 1 green TWO and 2 purple
// THREE.
void fill(BarSeries& series, double a, double b, double c) {
    series.clear();
    series.add(a, QStringLiteral("ONE"), blue);
    series.add(b, QStringLiteral("TWO"), green);
    series.add(c, QStringLiteral("THREE"), purple);
}

// A result chart of the screen's size holding one series of three points.
std::unique_ptr<BarChart> kitChart(double a, double b, double c,
                                   const BarSeriesSettings& seriesSettings = kitSeriesSettings()) {
    // The series is configured and filled while the local pointer still owns it; addSeries() then
    // takes the ownership. The chart is sized but not shown, which is enough for grab() and for
    // geometry queries.
    auto chart = std::make_unique<BarChart>();
    chart->setSettings(kitChartSettings());
    auto series = std::make_unique<BarSeries>();
    series->setSettings(seriesSettings);
    fill(*series, a, b, c);
    chart->addSeries(std::move(series));
    chart->resize(screenSize);
    return chart;
}

// Leaves the alpha out, so two colours that differ in alpha alone read the same in a failure
// message.
QString describe(const QColor& c) {
    return QStringLiteral("RGB(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// A macro rather than a function, so that QVERIFY2 reports the caller's line and returns from the
// caller's test function. The arguments appear twice in the expansion, so they should have no side
// effects.
#define COMPARE_COLOUR(actual, expected, tolerance)                                                \
    QVERIFY2(near((actual), (expected), (tolerance)),                                              \
             qPrintable(describe(actual) + QStringLiteral(" instead of ") + describe(expected)))

// Geometry is fractional while pixels are whole, so the coordinate is floored to the pixel that
// covers it: x = 12.9 reads column 12.
QColor at(const QImage& image, double x, double y) {
    return image.pixelColor(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

// The colour of the gradient front face at the pixel row y: white at the foot, the point's
// colour at the bar's end.
QColor gradientAt(const BarGeometry& g, const QColor& colour, int y) {
    // A rising bar grows from its bottom edge and a hanging one from its top edge, so foot and tip
    // swap places and the rest of the formula serves both.
    const double foot = g.hanging ? g.front.top() : g.front.bottom();
    const double tip = g.hanging ? g.front.bottom() : g.front.top();
    // The 0.5 takes the colour at the middle of the pixel row. With the foot at 200 and the tip at
    // 100, row 100 gives t = (100.5 - 200) / -100 = 0.995, almost the full point colour. The face
    // must have a height: foot and tip at the same place would divide by zero, so flat bars are
    // not checked with this.
    const double t = ((y + 0.5) - foot) / (tip - foot);
    auto mix = [t](int from, int to) {
        return static_cast<int>(std::lround(from + (to - from) * t));
    };
    // Each channel runs from 255 at the foot to the point's value at the tip. For the blue point's
    // red channel, which is 0, t = 0.995 gives 255 - 253.725, rounded to 1.
    return QColor(mix(255, colour.red()), mix(255, colour.green()), mix(255, colour.blue()));
}

int countPixels(const QImage& image, const QRectF& area, const std::function<bool(QColor)>& test) {
    int n = 0;
    // The area is widened to whole pixels, so 10.4 to 20.6 covers columns 10 to 20, and then cut
    // to the image. An area wholly outside the image therefore counts 0 instead of reading missing
    // pixels.
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixelColor(x, y)))
                ++n;
    return n;
}

// The mean of the corners, which is the exact centre for the parallelogram of a bar's top face.
// The polygon must have at least one point, since the sum is divided by its size.
QPointF centroid(const QPolygonF& polygon) {
    QPointF sum;
    for (const QPointF& p : polygon)
        sum += p;
    return sum / polygon.size();
}

// Counts paint events and then lets the chart draw as usual, so a test can see whether a change
// led to a repaint and still check the picture.
class PaintCountingChart : public BarChart {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        BarChart::paintEvent(event);
    }
};

// Stands in for the window around a chart and counts the events the chart lets through. Accepting
// them ends their journey here, so one event counts once.
class EventRecordingParent : public QWidget {
public:
    int wheels = 0;
    int contextMenus = 0;

protected:
    void wheelEvent(QWheelEvent* event) override {
        ++wheels;
        event->accept();
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        ++contextMenus;
        event->accept();
    }
};

// One notch of an ordinary wheel (120 eighths of a degree) turned away from the user. The global
// position repeats the local one, which will do because the event is handed straight to the chart.
QWheelEvent wheelAt(const QPoint& position) {
    return QWheelEvent(QPointF(position), QPointF(position), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with initTestCase() first and
// cleanupTestCase() last. A slot whose name ends in _data fills the table for the test of the same
// name, which then runs once for each row.
class TestBarChart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    // Values.
    void settingsCompareAndCopy_data();
    void settingsCompareAndCopy();

    // Series.
    void pointsAddAndRead();
    void pointOutOfRangeThrows();
    void clearThenAddReplaces();
    void seriesSignalsOnlyRealChanges();
    void percentMarks_data();
    void percentMarks();
    void valueMarks();
    void markTextFunction();
    void cloneIsDeepAndIndependent();

    // Chart.
    void chartOwnsItsSeries();
    void settersChangeOnlyOnNewValues_data();
    void settersChangeOnlyOnNewValues();
    void seriesChangeRepaints();
    void copySettingsCopiesNoSeries();
    void copiedChartDrawsLikeItsSource();

    // Geometry and drawing.
    void resultChartGeometry_data();
    void resultChartGeometry();
    void resultChartPixels_data();
    void resultChartPixels();
    void hangingBarAndItsMark();
    void zeroValuesDrawFlatBarsWithMarks();
    void emptySeriesShowsTitleAndEmptyPlot_data();
    void emptySeriesShowsTitleAndEmptyPlot();
    void plainSidesWithoutOutline();
    void marksPassThePlot();
    void pointSizedFontLaysOutAsPixels();
    void flatPanelAroundThePlot();
    void printColoursOn241x377Picture();
    void renderAtAnOffset();
    void renderScaledIntoPdf();
    void printerWithoutGradientFill();

    // Accessibility.
    void accessibleTexts();

    // Mouse and keyboard.
    void wheelHook_data();
    void wheelHook();
    void pressHook_data();
    void pressHook();
    void rightClickReachesParentContextMenu();
    void clickGivesNoFocusButTabDoes();
    void paintFailureReportedOnceAfterPainting_data();
    void paintFailureReportedOnceAfterPainting();

private:
    // The default locale found at the start, put back by cleanupTestCase().
    QLocale previousLocale_;
};

void TestBarChart::initTestCase() {
    // The program's users have French regional settings.
    previousLocale_ = QLocale();
    // This turns the decimal point of the mark texts into a comma, as in "21,07 %". It is a
    // process-wide setting, so it must be in place before a test compares a mark text.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestBarChart::cleanupTestCase() {
    QLocale::setDefault(previousLocale_);
}

// --------------------------------------------------------------------------------------
// Values

// Settings that differ from the defaults in every member.
ChartSettings unlikeChart() {
    // CHART_ROW takes one member at a time from here. A member that happened to equal its default
    // would make its row change nothing, and the first check in settingsCompareAndCopy() would
    // fail.
    ChartSettings s;
    s.panelColor = Qt::white;
    s.title = {"Right chart", arialFont(16, true), Qt::white, Qt::gray};
    s.depthPercent = 12;
    s.bottomAxis = {arialFont(13), Qt::blue};
    return s;
}

// The counterpart for SERIES_ROW, with the same need to differ from the defaults in every member.
// A new member of the settings needs a value here and a row in the table, or nothing tests it.
BarSeriesSettings unlikeSeries() {
    BarSeriesSettings s;
    s.barWidthPercent = 80;
    s.marks = {MarkStyle::Value, markBackground, Qt::red, arialFont(14, true), Qt::blue, 20,
               Qt::white};
    return s;
}

// One row per member of the chart's and the series' settings: the default with that one
// member changed. A member left out of a comparison, or of a copy the kit makes, fails its
// row.
void TestBarChart::settingsCompareAndCopy_data() {
    QTest::addColumn<ChartEdit>("chartEdit");
    QTest::addColumn<SeriesEdit>("seriesEdit");
// The argument serves both as the row's name and as a member path, so dotted names such as
// title.font work. The other settings get an edit that does nothing, which leaves exactly one
// changed member per row.
#define CHART_ROW(member)                                                                          \
    QTest::newRow(#member) << ChartEdit([](ChartSettings& s) { s.member = unlikeChart().member; }) \
                           << SeriesEdit([](BarSeriesSettings&) {})
#define SERIES_ROW(member)                                                                         \
    QTest::newRow("series " #member)                                                               \
        << ChartEdit([](ChartSettings&) {})                                                        \
        << SeriesEdit([](BarSeriesSettings& s) { s.member = unlikeSeries().member; })
    CHART_ROW(panelColor);
    CHART_ROW(title.text);
    CHART_ROW(title.font);
    CHART_ROW(title.color);
    CHART_ROW(title.bandColor);
    CHART_ROW(depthPercent);
    CHART_ROW(bottomAxis.labelFont);
    CHART_ROW(bottomAxis.labelColor);
    SERIES_ROW(barWidthPercent);
    SERIES_ROW(marks.style);
    SERIES_ROW(marks.backgroundColor);
    SERIES_ROW(marks.frameColor);
    SERIES_ROW(marks.font);
    SERIES_ROW(marks.fontColor);
    SERIES_ROW(marks.arrowLength);
    SERIES_ROW(marks.arrowColor);
#undef CHART_ROW
#undef SERIES_ROW
}

void TestBarChart::settingsCompareAndCopy() {
    QFETCH(ChartEdit, chartEdit);
    QFETCH(SeriesEdit, seriesEdit);
    ChartSettings chartSettings;
    BarSeriesSettings seriesSettings;
    chartEdit(chartSettings);
    seriesEdit(seriesSettings);
    // Fails when operator== overlooks the row's member, because the changed settings would then
    // still equal the defaults.
    QVERIFY(!(chartSettings == ChartSettings()) || !(seriesSettings == BarSeriesSettings()));

    // The chart's own copy paths carry the member.
    BarChart chart;
    chart.setSettings(chartSettings);
    QVERIFY(chart.settings() == chartSettings);
    BarChart other;
    // The second copy path: the member must survive the trip from chart to chart as well as the
    // one through setSettings().
    other.copySettingsFrom(chart);
    QVERIFY(other.settings() == chartSettings);

    BarSeries series;
    QSignalSpy changed(&series, &BarSeries::changed);
    series.setSettings(seriesSettings);
    // In the chart's rows the series settings are still the defaults, so setting them must stay
    // silent; in the series rows one member differs and a single signal is due.
    QCOMPARE(changed.count(), seriesSettings == BarSeriesSettings() ? 0 : 1);
    QVERIFY(series.settings() == seriesSettings);
    QVERIFY(series.clone()->settings() == seriesSettings);
    BarSeries plain;
    // Neither series has points or a mark text function, so the settings alone decide whether the
    // content is the same.
    QCOMPARE(series.hasSameContent(plain), seriesSettings == BarSeriesSettings());
}

// --------------------------------------------------------------------------------------
// Series

void TestBarChart::pointsAddAndRead() {
    BarSeries series;
    QCOMPARE(series.count(), 0);
    QVERIFY(series.isEmpty());

    // add() returns the index of the new point, which is the index point(), pointColor() and
    // markText() take.
    QCOMPARE(series.add(14.75, "ONE", blue), 0);
    QCOMPARE(series.add(-1.5, "THREE", purple), 1);
    QCOMPARE(series.count(), 2);
    QCOMPARE(series.point(0).label, QString("ONE"));
    QCOMPARE(series.point(0).value, 14.75);
    QCOMPARE(series.pointColor(0), blue);
    QCOMPARE(series.point(1).value, -1.5);
    QCOMPARE(series.pointColor(1), purple);
}

void TestBarChart::pointOutOfRangeThrows() {
    BarSeries series;
    series.add(1, "A", blue);
    // With one point, index 1 is the first one past the end; the negative index and the one
    // further out must throw as well rather than read beyond the list.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, series.point(1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, series.point(-1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, series.markText(3));
}

void TestBarChart::clearThenAddReplaces() {
    BarSeries series;
    fill(series, 14.75, 39.88, 15.38);
    const QList<BarPoint> first = series.points();
    // The same three points again: the count stays 3 and the list compares equal to the first one,
    // so no trace of the earlier filling remains.
    fill(series, 14.75, 39.88, 15.38);
    QCOMPARE(series.count(), 3);
    QVERIFY(series.points() == first);

    fill(series, 7.12, 19.25, -1.37);
    QCOMPARE(series.count(), 3);
    QCOMPARE(series.point(2).value, -1.37);
    QCOMPARE(series.point(2).label, QString("THREE"));
}

// The expected count is cumulative. It rises for add(), for a list that differs and for clear() on
// a filled series, and stands still for clear() on an empty one and for settings or points equal
// to the present ones.
void TestBarChart::seriesSignalsOnlyRealChanges() {
    BarSeries series;
    QSignalSpy changed(&series, &BarSeries::changed);
    series.clear(); // already empty
    QCOMPARE(changed.count(), 0);
    series.add(1, "A", blue);
    QCOMPARE(changed.count(), 1);
    series.setSettings(series.settings());
    QCOMPARE(changed.count(), 1);
    series.setPoints(series.points());
    QCOMPARE(changed.count(), 1);
    // Two points arrive in one call and give one signal, unlike two calls of add().
    series.setPoints({BarPoint{"B", 2, Qt::red}, BarPoint{"C", 3, Qt::blue}});
    QCOMPARE(changed.count(), 2);
    QCOMPARE(series.count(), 2);
    series.clear();
    QCOMPARE(changed.count(), 3);
}

void TestBarChart::percentMarks_data() {
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<QStringList>("texts");
    // The magnitudes sum to 70.01, and 14.75 / 70.01 = 0.21068, shown as 21,07 %. The other two
    // shares are 56.963 and 21.968 percent.
    QTest::newRow("worked example")
        << 14.75 << 39.88 << 15.38 << QStringList{"21,07 %", "56,96 %", "21,97 %"};
    // The total is 7.12 + 19.25 + 1.37 = 27.74, so the last share is 1.37 / 27.74 = 4.94 % and
    // carries no minus sign.
    QTest::newRow("negative value counts by magnitude")
        << 7.12 << 19.25 << -1.37 << QStringList{"25,67 %", "69,39 %", "4,94 %"};
    QTest::newRow("whole shares") << 1.0 << 1.0 << 2.0 << QStringList{"25 %", "25 %", "50 %"};
    QTest::newRow("one decimal") << 1.0 << 4.0 << 5.0 << QStringList{"10 %", "40 %", "50 %"};
    // Decimals that are zero disappear: 0.1 of 1.0 reads "10 %", not "10,00 %". A zero value
    // beside others has a share of 0 %.
    QTest::newRow("trailing zero dropped")
        << 0.1 << 0.9 << 0.0 << QStringList{"10 %", "90 %", "0 %"};
    // With a total of zero there is no share to compute, and the expected text is 100 % for every
    // point instead of a division by zero.
    QTest::newRow("all zero") << 0.0 << 0.0 << 0.0 << QStringList{"100 %", "100 %", "100 %"};
    // Each share is rounded by itself and nothing evens out the remainder, so the three texts add
    // up to 99,99.
    QTest::newRow("thirds") << 1.0 << 1.0 << 1.0 << QStringList{"33,33 %", "33,33 %", "33,33 %"};
}

void TestBarChart::percentMarks() {
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(QStringList, texts);
    BarSeries series; // marks are percent by default
    // Guards the row values: they hold for the percent style, which this test takes from the
    // defaults without setting it.
    QCOMPARE(series.settings().marks.style, MarkStyle::Percent);
    fill(series, a, b, c);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(series.markText(i), texts.at(i));
}

void TestBarChart::valueMarks() {
    BarSeries series;
    series.add(1234.5, "ONE", blue);
    series.add(-0.125, "TWO", green);
    series.add(2, "THREE", purple);
    // Changes one member of a copy of the present settings, so the other mark settings stay as
    // they were.
    BarSeriesSettings settings = series.settings();
    settings.marks.style = MarkStyle::Value;
    series.setSettings(settings);
    // No thousands separator, ever.
    QCOMPARE(series.markText(0), QString("1234,5"));
    // The value style keeps the minus sign and all three decimals, where the percent style counts
    // by magnitude and shows at most two decimals in these tests.
    QCOMPARE(series.markText(1), QString("-0,125"));
    QCOMPARE(series.markText(2), QString("2"));
}

void TestBarChart::markTextFunction() {
    BarSeries series;
    fill(series, 1, 2, 3);
    QSignalSpy changed(&series, &BarSeries::changed);
    // The function receives the series and the index, so a text can be built from the point
    // itself: "ONE" at index 0 becomes "one0".
    series.setMarkTextFunction(
        [](const BarSeries& s, int i) { return s.point(i).label.toLower() + QString::number(i); });
    QCOMPARE(changed.count(), 1); // the marks read differently: the chart must repaint
    QCOMPARE(series.markText(0), QString("one0"));
    QCOMPARE(series.markText(2), QString("three2"));
    // An empty function brings back the built-in text, here the percent share 3 / (1 + 2 + 3) = 50
    // %.
    series.setMarkTextFunction({});
    QCOMPARE(series.markText(2), QString("50 %"));
}

void TestBarChart::cloneIsDeepAndIndependent() {
    BarSeries original;
    BarSeriesSettings settings = kitSeriesSettings();
    original.setSettings(settings);
    fill(original, 14.75, 39.88, 15.38);
    // Texts from a function differ from the built-in ones, so "m1" read from the copy shows that
    // the function was cloned along with points and settings.
    original.setMarkTextFunction([](const BarSeries&, int i) { return QString("m%1").arg(i); });

    const std::unique_ptr<BarSeries> copy = original.clone();
    QVERIFY(copy);
    QVERIFY(copy.get() != &original);
    // The unique_ptr must be the sole owner. A parent QObject would delete the copy a second time.
    QVERIFY(copy->parent() == nullptr);
    QVERIFY(copy->hasSameContent(original));
    QVERIFY(copy->settings() == settings);
    QCOMPARE(copy->count(), 3);
    QCOMPARE(copy->markText(1), QString("m1"));

    // Changing the original leaves the copy alone, and the other way round.
    fill(original, 1, 2, 3);
    // The local settings are changed after the copy was made, and then given to the original. The
    // copy must still answer with the old bar width, which it could not if it shared its settings.
    settings.barWidthPercent = 10;
    original.setSettings(settings);
    QCOMPARE(copy->point(0).value, 14.75);
    QCOMPARE(copy->settings().barWidthPercent, kBarWidthPercent);
    QVERIFY(!copy->hasSameContent(original));
    // The reverse direction: emptying the copy must leave the original its three points.
    copy->clear();
    QCOMPARE(original.count(), 3);
}

// --------------------------------------------------------------------------------------
// Chart

void TestBarChart::chartOwnsItsSeries() {
    BarChart chart;
    QCOMPARE(chart.seriesCount(), 0);
    // An index without a series gives a null pointer, unlike BarSeries::point(), which throws. A
    // null series handed to addSeries() is turned down with a null result and is not counted, as
    // the count of 2 further down confirms.
    QVERIFY(chart.series(0) == nullptr);
    QVERIFY(chart.addSeries(nullptr) == nullptr);

    // addSeries() returns a plain pointer to the object it now owns. QPointer turns null by itself
    // when that object is destroyed, so the test can later prove that removeAllSeries() deleted
    // the series.
    QPointer<BarSeries> first = chart.addSeries(std::make_unique<BarSeries>());
    QPointer<BarSeries> second = chart.addSeries(std::make_unique<BarSeries>());
    QCOMPARE(chart.seriesCount(), 2);
    QCOMPARE(chart.series(0), first.data());
    QCOMPARE(chart.series(1), second.data());
    QVERIFY(chart.series(2) == nullptr);
    QVERIFY(chart.series(-1) == nullptr);

    // Created after both series are in place, so the counts start at zero. The next change is made
    // on the series, and the chart must pass it on as a change of its own.
    QSignalSpy changed(&chart, &BarChart::contentChanged);
    first->add(1, "A", blue);
    QCOMPARE(changed.count(), 1);

    // Two series go, yet the count rises by one: a single signal covers the whole removal, and
    // removing from an empty chart gives none.
    chart.removeAllSeries();
    QCOMPARE(chart.seriesCount(), 0);
    QVERIFY(first.isNull());
    QVERIFY(second.isNull());
    QCOMPARE(changed.count(), 2);
    chart.removeAllSeries();
    QCOMPARE(changed.count(), 2);
}

// Pairs of rows for each setter: the value kitChartSettings() already holds, which must stay
// silent, and a different one, which must signal.
void TestBarChart::settersChangeOnlyOnNewValues_data() {
    QTest::addColumn<ChartSetter>("set");
    QTest::addColumn<bool>("changes");
    using Set = ChartSetter;
    QTest::newRow("same panel colour")
        << Set([](BarChart& c) { c.setPanelColor(panelColour); }) << false;
    QTest::newRow("white panel") << Set([](BarChart& c) { c.setPanelColor(white); }) << true;
    QTest::newRow("same label colour")
        << Set([](BarChart& c) { c.setBottomAxisLabelColor(white); }) << false;
    QTest::newRow("black labels") << Set([](BarChart& c) { c.setBottomAxisLabelColor(black); })
                                  << true;
    QTest::newRow("same title") << Set([](BarChart& c) { c.setTitleText("Left chart"); }) << false;
    QTest::newRow("new title") << Set([](BarChart& c) { c.setTitleText("Right chart"); }) << true;
    // The settings are built afresh, so silence here shows that the comparison goes by value and
    // not by identity.
    QTest::newRow("same settings")
        << Set([](BarChart& c) { c.setSettings(kitChartSettings()); }) << false;
    QTest::newRow("new settings") << Set([](BarChart& c) { c.setSettings(ChartSettings()); })
                                  << true;
}

void TestBarChart::settersChangeOnlyOnNewValues() {
    QFETCH(ChartSetter, set);
    QFETCH(bool, changes);
    BarChart chart;
    chart.setSettings(kitChartSettings());
    QSignalSpy changed(&chart, &BarChart::contentChanged);
    set(chart);
    // Exactly one signal for a real change. The spy is created after the first setSettings(),
    // whose own signal would otherwise be counted.
    QCOMPARE(changed.count(), changes ? 1 : 0);
}

void TestBarChart::seriesChangeRepaints() {
    PaintCountingChart chart;
    chart.setSettings(kitChartSettings());
    BarSeries* series = chart.addSeries(std::make_unique<BarSeries>());
    chart.resize(screenSize);
    chart.show();
    // The chart must be on screen before paints are counted. The wait for the first paint then
    // keeps the initial drawing out of the counts that follow.
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QTRY_VERIFY(chart.paints > 0);

    chart.paints = 0;
    // Changes the series and not the chart, so a new paint shows that the chart listens to the
    // series it owns.
    fill(*series, 14.75, 39.88, 15.38);
    QTRY_VERIFY(chart.paints > 0);

    chart.paints = 0;
    chart.setPanelColor(white);
    QTRY_VERIFY(chart.paints > 0);
    // The sample lies in the margin at the lower left, where neither labels nor bars reach, and
    // proves that the new colour was drawn and not merely stored.
    const QImage image = chart.grab().toImage();
    COMPARE_COLOUR(image.pixelColor(1, screenSize.height() - 2), white, 0);
}

void TestBarChart::copySettingsCopiesNoSeries() {
    auto source = kitChart(14.75, 39.88, 15.38);
    BarChart target;
    BarSeries* own = target.addSeries(std::make_unique<BarSeries>());
    own->add(5, "X", blue);

    target.copySettingsFrom(*source);
    QVERIFY(target.settings() == source->settings());
    QCOMPARE(target.seriesCount(), 1);
    // The target must keep the very series object it had. Its accessible name, on the other hand,
    // follows the copied title.
    QCOMPARE(target.series(0), own);
    QCOMPARE(own->count(), 1);
    QCOMPARE(source->seriesCount(), 1);
    QCOMPARE(source->series(0)->count(), 3);
    QCOMPARE(target.accessibleName(), QString("Left chart"));
}

void TestBarChart::copiedChartDrawsLikeItsSource() {
    // The report's copy: print colours on the source, copy settings and a clone of each
    // series into a chart of its own, source colours back.
    auto source = kitChart(7.12, 19.25, -1.37);
    const ChartSettings before = source->settings();
    BarChart copy;
    // A leftover series with different data. The later count of 1 and the comparison of contents
    // show that removeAllSeries() got rid of it before the clones came in.
    copy.addSeries(std::make_unique<BarSeries>())->add(99, "old", blue);

    source->setPanelColor(white);
    source->setBottomAxisLabelColor(black);
    copy.removeAllSeries();
    // The order matters: the settings are taken while the source still has the print colours, so
    // the copy must keep white and black after the source returns to its own.
    copy.copySettingsFrom(*source);
    for (int i = 0; i < source->seriesCount(); ++i)
        copy.addSeries(source->series(i)->clone());
    // The source has to end up exactly as it began, which the comparison with the settings saved
    // at the start checks for every member.
    source->setPanelColor(panelColour);
    source->setBottomAxisLabelColor(white);

    QVERIFY(source->settings() == before);
    QCOMPARE(copy.seriesCount(), 1);
    QVERIFY(copy.series(0)->hasSameContent(*source->series(0)));
    QCOMPARE(copy.panelColor(), white);
    QCOMPARE(copy.bottomAxisLabelColor(), black);

    // Laid out at the same size, the copy in screen colours draws exactly like the source.
    copy.setPanelColor(panelColour);
    copy.setBottomAxisLabelColor(white);
    copy.resize(screenSize);
    // Compares the pictures pixel for pixel, so any setting, point or mark text lost on the way
    // would show, even one without a check of its own.
    QCOMPARE(copy.grab().toImage(), source->grab().toImage());
}

// --------------------------------------------------------------------------------------
// Geometry and drawing

void TestBarChart::resultChartGeometry_data() {
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<QSize>("size");
    // The rows change the sign and size of the values and the size of the box, and the same
    // relations must hold in all of them. The row with zeros has no value range to scale by and is
    // left out of the check on the highest mark.
    QTest::newRow("rising, screen") << 14.75 << 39.88 << 15.38 << screenSize;
    QTest::newRow("rising, paper") << 14.75 << 39.88 << 15.38 << QSize(241, 377);
    QTest::newRow("one hanging") << 7.12 << 19.25 << -1.37 << screenSize;
    QTest::newRow("deep hanging") << 0.136 << 0.369 << -0.495 << screenSize;
    QTest::newRow("all hanging") << -1.0 << -2.0 << -3.0 << screenSize;
    QTest::newRow("large values") << 1000.0 << 3000.0 << 2000.0 << screenSize;
    QTest::newRow("all zero") << 0.0 << 0.0 << 0.0 << screenSize;
}

void TestBarChart::resultChartGeometry() {
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(QSize, size);
    auto chart = kitChart(a, b, c);
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    // Geometry is computed for the box passed in and not for the widget's size, so the paper size
    // can be checked without resizing the chart.
    const ChartGeometry cg = chart->chartGeometry(bounds);
    const QMargins m(4, 4, 4, 4); // the kit's own margins

    // The title band spans the width inside the margins, at the top.
    QCOMPARE(cg.titleBand.left(), double(m.left()));
    QCOMPARE(cg.titleBand.top(), double(m.top()));
    QCOMPARE(cg.titleBand.right(), double(size.width() - m.right()));
    QVERIFY(cg.plot.top() >= cg.titleBand.bottom());

    // Depth: kDepthPercent of the plot's smaller side, up and to the right.
    const double depth =
        std::round(kDepthPercent / 100.0 * std::min(cg.plot.width(), cg.plot.height()));
    QCOMPARE(cg.depth, depth);
    QCOMPARE(cg.frontPlane.top(), cg.plot.top() + depth);
    QCOMPARE(cg.frontPlane.right(), cg.plot.right() - depth);

    const double values[] = {a, b, c};
    // Both extremes start at the opposite end of the front plane and are narrowed by the loop, the
    // highest mark with min and the lowest with max. The two flags say whether there was such a
    // mark at all.
    double highestMark = cg.frontPlane.bottom();
    double lowestMark = cg.frontPlane.top();
    bool anyRising = false;
    bool anyHanging = false;
    for (int i = 0; i < 3; ++i) {
        const BarGeometry g = chart->barGeometry(0, i, bounds);
        QVERIFY(g.valid);
        QCOMPARE(g.zeroY, cg.zeroY);
        QCOMPARE(g.hanging, values[i] < 0);
        // kBarWidthPercent of the room per bar.
        const double room = cg.frontPlane.width() / 3;
        QVERIFY2(std::fabs(g.front.width() - kBarWidthPercent / 100.0 * room) <= 1.0,
                 qPrintable(QString::number(g.front.width())));
        QVERIFY(std::fabs(g.front.center().x() - (cg.frontPlane.left() + (i + 0.5) * room)) <= 1.0);
        // Origin zero.
        if (g.hanging) {
            // Bars start at the zero line: a hanging bar has it as its upper edge, a rising one as
            // its lower edge.
            QCOMPARE(g.front.top(), cg.zeroY);
            QVERIFY(g.front.bottom() > cg.zeroY);
        } else {
            QCOMPARE(g.front.bottom(), cg.zeroY);
        }
        // 3D box faces, offset by the depth.
        QCOMPARE(g.top.size(), 4);
        // Corner 3 of the top face is the front's upper left corner pushed back by the depth, and
        // corner 2 of the side face its lower right corner pushed back likewise. These checks fix
        // the order of the corners.
        QCOMPARE(g.top.at(3), QPointF(g.front.left() + depth, g.front.top() - depth));
        QCOMPARE(g.side.at(2), QPointF(g.front.right() + depth, g.front.bottom() - depth));
        // Mark: joined by a line kArrowLength long, above a rising bar, below a hanging one.
        QCOMPARE(g.arrow.length(), double(kArrowLength));
        QCOMPARE(g.arrow.x1(), g.arrow.x2());
        if (g.hanging) {
            anyHanging = true;
            // Under a hanging bar the line starts at the front face's lower edge. Above a rising
            // bar it starts in the middle of the slanted top face, hence half the depth higher
            // than the front's top.
            QCOMPARE(g.arrow.p1(), QPointF(std::round(g.front.center().x()), g.front.bottom()));
            QCOMPARE(g.mark.top(), g.arrow.y2());
            lowestMark = std::max(lowestMark, g.mark.bottom());
        } else {
            anyRising = true;
            QCOMPARE(g.arrow.y1(), g.front.top() - std::round(depth / 2));
            QCOMPARE(g.mark.bottom(), g.arrow.y2());
            highestMark = std::min(highestMark, g.mark.top());
        }
        QVERIFY(std::fabs(g.mark.center().x() - g.arrow.x1()) <= 1.0);
        // The label sits under the bar, below the front plane.
        QVERIFY(g.label.top() >= cg.frontPlane.bottom());
        QVERIFY(std::fabs(g.label.center().x() - g.front.center().x()) <= 1.0);
        QVERIFY(g.label.bottom() <= size.height());
    }
    // The automatic scale uses the room: the highest mark just inside the plot's top, the
    // lowest just above the front plane's bottom.
    if (anyRising && std::max({a, b, c}) > 0) {
        // The largest value must be positive here. With nothing but zeros the bars count as rising
        // too, but there is nothing to stretch the scale with, so their marks need not reach the
        // top.
        QVERIFY2(highestMark >= cg.plot.top() && highestMark <= cg.plot.top() + 2,
                 qPrintable(QString("%1 vs %2").arg(highestMark).arg(cg.plot.top())));
    }
    if (anyHanging) {
        QVERIFY2(lowestMark <= cg.frontPlane.bottom() && lowestMark >= cg.frontPlane.bottom() - 2,
                 qPrintable(QString("%1 vs %2").arg(lowestMark).arg(cg.frontPlane.bottom())));
    } else {
        // Without hanging bars the zero line is the floor of the front plane, and no room is set
        // aside below it.
        QCOMPARE(cg.zeroY, cg.frontPlane.bottom());
    }
    // Out of range asks give an invalid geometry.
    QVERIFY(!chart->barGeometry(0, 3, bounds).valid);
    QVERIFY(!chart->barGeometry(1, 0, bounds).valid);
}

void TestBarChart::resultChartPixels_data() {
    QTest::addColumn<QColor>("panel");
    QTest::addColumn<QColor>("labels");
    QTest::newRow("screen colours") << panelColour << white;
    QTest::newRow("print colours") << white << black;
}

void TestBarChart::resultChartPixels() {
    QFETCH(QColor, panel);
    QFETCH(QColor, labels);
    auto chart = kitChart(14.75, 39.88, 15.38);
    chart->setPanelColor(panel);
    chart->setBottomAxisLabelColor(labels);
    const QImage image = chart->grab().toImage();
    QCOMPARE(image.size(), screenSize);
    // Without an argument the geometry is that of the widget's present size, the same box grab()
    // draws.
    const ChartGeometry cg = chart->chartGeometry();

    // Panel: flat, in its colour, also where walls would be.
    COMPARE_COLOUR(image.pixelColor(1, 1), panel, 0);
    COMPARE_COLOUR(image.pixelColor(screenSize.width() - 2, screenSize.height() - 2), panel, 0);
    COMPARE_COLOUR(at(image, cg.plot.left() + 1, cg.plot.top() + 1), panel, 0);

    // Title band in its own colour, white title text on it.
    COMPARE_COLOUR(at(image, cg.titleBand.left() + 1, cg.titleBand.top() + 1), panelColour, 0);
    // Smoothed letter edges mix white with the band, so the check counts nearly white pixels
    // instead of expecting one at a given place.
    QVERIFY(countPixels(image, cg.titleBand, [](QColor c) { return near(c, white, 30); }) > 20);

    const QColor colours[] = {blue, green, purple};
    for (int i = 0; i < 3; ++i) {
        const BarGeometry g = chart->barGeometry(0, i);
        const QColor colour = colours[i];
        const double x = g.front.center().x();
        // Front face: the point's colour at the top, white at the foot.
        const int topRow = static_cast<int>(g.front.top()) + 1;
        const int footRow = static_cast<int>(g.front.bottom()) - 2;
        COMPARE_COLOUR(at(image, x, topRow), gradientAt(g, colour, topRow), 4);
        COMPARE_COLOUR(at(image, x, footRow), gradientAt(g, colour, footRow), 4);
        // A wider tolerance, because the gradient has not quite arrived at its end colour: these
        // row centres lie about 1.5 pixels inside the face. On a face 60 pixels high that is 2.5 %
        // of the way, or up to about 6 of 255 in a channel.
        COMPARE_COLOUR(at(image, x, topRow), colour, 12);
        COMPARE_COLOUR(at(image, x, footRow), white, 12);
        // Top and side in the point's colour, not darkened.
        const QPointF topInside = centroid(g.top) + QPointF(3, 2);
        COMPARE_COLOUR(at(image, topInside.x(), topInside.y()), colour, 0);
        COMPARE_COLOUR(at(image, g.front.right() + 2, g.front.center().y()), colour, 0);
        // The bar stands on the panel: just under it, the panel.
        COMPARE_COLOUR(at(image, x, g.front.bottom() + 1), panel, 0);
        // Mark: a framed box in its background colour, joined by a white line.
        COMPARE_COLOUR(at(image, g.mark.left() + 1, g.mark.top() + 1), markBackground, 0);
        COMPARE_COLOUR(at(image, g.mark.left(), g.mark.center().y()), black, 0);
        // The right and bottom edges of a QRectF lie just beyond its last pixel, hence the - 1.
        // The left edge needs no correction.
        COMPARE_COLOUR(at(image, g.mark.right() - 1, g.mark.center().y()), black, 0);
        COMPARE_COLOUR(at(image, g.mark.center().x(), g.mark.bottom() - 1), black, 0);
        COMPARE_COLOUR(at(image, g.arrow.x1(), (g.arrow.y1() + g.arrow.y2()) / 2), white, 0);
        // The box is shrunk by the width of its frame, so that the black frame pixels are not
        // mistaken for text.
        QVERIFY(countPixels(image, g.mark.adjusted(1, 1, -1, -1),
                            [](QColor c) { return near(c, black, 90); }) > 10);
        // Label text in the label colour, under the bar.
        QVERIFY(countPixels(image, g.label, [&](QColor c) { return near(c, labels, 40); }) > 10);
    }
}

void TestBarChart::hangingBarAndItsMark() {
    auto chart = kitChart(7.12, 19.25, -1.37);
    const QImage image = chart->grab().toImage();
    const BarGeometry g = chart->barGeometry(0, 2);
    QVERIFY(g.hanging);
    QCOMPARE(g.front.top(), g.zeroY);
    // Without a few rows of height the zero row and the end row would be nearly the same, and the
    // comparison of their lightness below would say nothing.
    QVERIFY(g.front.height() >= 4);
    QVERIFY(g.mark.top() >= g.front.bottom() + kArrowLength);
    QCOMPARE(chart->series(0)->markText(2), QString("4,94 %"));

    const double x = g.front.center().x();
    const int zeroRow = static_cast<int>(g.front.top());
    // The pixel row just above the lower edge is the last one of the face.
    const int endRow = static_cast<int>(g.front.bottom()) - 1;
    // White at the zero line, the point's colour at the bar's lower end.
    COMPARE_COLOUR(at(image, x, zeroRow), gradientAt(g, purple, zeroRow), 4);
    COMPARE_COLOUR(at(image, x, endRow), gradientAt(g, purple, endRow), 4);
    QVERIFY(at(image, x, zeroRow).lightness() > at(image, x, endRow).lightness());
    // Its mark under it, the line going down to it.
    COMPARE_COLOUR(at(image, g.mark.left() + 1, g.mark.top() + 1), markBackground, 0);
    // The line is 16 pixels long, so 10 pixels below the bar is on it, short of the mark box.
    COMPARE_COLOUR(at(image, g.arrow.x1(), g.front.bottom() + 10), white, 0);
    // The rising bars' marks are above them.
    for (int i = 0; i < 2; ++i) {
        const BarGeometry rising = chart->barGeometry(0, i);
        QVERIFY(!rising.hanging);
        QVERIFY(rising.mark.bottom() <= rising.front.top());
    }
}

void TestBarChart::zeroValuesDrawFlatBarsWithMarks() {
    auto chart = kitChart(0, 0, 0);
    const QImage image = chart->grab().toImage();
    const ChartGeometry cg = chart->chartGeometry();
    const QColor colours[] = {blue, green, purple};
    for (int i = 0; i < 3; ++i) {
        const BarGeometry g = chart->barGeometry(0, i);
        // A bar without height has no front face to sample, so the test looks at the top face and
        // the mark instead.
        QCOMPARE(g.front.height(), 0.0);
        QCOMPARE(g.front.top(), cg.zeroY);
        QCOMPARE(chart->series(0)->markText(i), QString("100 %"));
        // The flat box still shows its top face, and its mark stands above it.
        const QPointF topInside = centroid(g.top) + QPointF(3, 2);
        COMPARE_COLOUR(at(image, topInside.x(), topInside.y()), colours[i], 0);
        QVERIFY(g.mark.bottom() < cg.zeroY);
        COMPARE_COLOUR(at(image, g.mark.left() + 1, g.mark.top() + 1), markBackground, 0);
    }
    // The description is built from the labels and the mark texts in point order, so the 100 % of
    // the zero case shows there too.
    QCOMPARE(chart->accessibleDescription(), QString("ONE 100 %; TWO 100 %; THREE 100 %"));
}

void TestBarChart::emptySeriesShowsTitleAndEmptyPlot_data() {
    QTest::addColumn<bool>("withSeries");
    QTest::newRow("empty series") << true;
    QTest::newRow("no series") << false;
}

void TestBarChart::emptySeriesShowsTitleAndEmptyPlot() {
    QFETCH(bool, withSeries);
    BarChart chart;
    chart.setSettings(kitChartSettings());
    if (withSeries)
        chart.addSeries(std::make_unique<BarSeries>())->setSettings(kitSeriesSettings());
    chart.resize(screenSize);
    const QImage image = chart.grab().toImage();
    const ChartGeometry cg = chart.chartGeometry();
    QVERIFY(countPixels(image, cg.titleBand, [](QColor c) { return near(c, white, 30); }) > 20);
    // Below the title: nothing but the panel.
    const QRectF below(0, cg.titleBand.bottom() + 1, screenSize.width(),
                       screenSize.height() - cg.titleBand.bottom() - 1);
    // An exact comparison without tolerance: even a faintly different pixel counts.
    QCOMPARE(countPixels(image, below, [](QColor c) { return c != panelColour; }), 0);
    QCOMPARE(chart.accessibleDescription(), QString());
}

void TestBarChart::plainSidesWithoutOutline() {
    auto chart = kitChart(14.75, 39.88, 15.38);
    const QImage image = chart->grab().toImage();
    const BarGeometry g = chart->barGeometry(0, 2); // the last bar: nothing to its right
    // Four pixels right of the front face lies on the side face, as the depth is larger than that
    // at this size.
    const QColor side = at(image, g.front.right() + 4, g.front.center().y());
    const QPointF topInside = centroid(g.top) + QPointF(3, 2);
    const QColor top = at(image, topInside.x(), topInside.y());
    COMPARE_COLOUR(side, purple, 0);
    COMPARE_COLOUR(top, purple, 0);
    // The first column of the front face. An outline would be drawn there, so finding the
    // gradient's colour shows that there is none.
    const QColor leftEdge = at(image, g.front.left(), g.front.center().y());
    COMPARE_COLOUR(leftEdge, gradientAt(g, purple, static_cast<int>(g.front.center().y())), 4);
}

void TestBarChart::marksPassThePlot() {
    // Too short for its marks: they stand above the plot's top edge, and are drawn there.
    auto chart = kitChart(14.75, 39.88, 15.38);
    // At a height of 80 the title, the labels, a line of 16 pixels and the mark box do not fit
    // together. The layout is expected to let the marks rise above the plot instead of pushing the
    // bars off the front plane.
    chart->resize(201, 80);
    const ChartGeometry cg = chart->chartGeometry();
    const BarGeometry g = chart->barGeometry(0, 1);
    // The + 1 matches the pixel sampled at the end of the test: that pixel lies above the plot's
    // top edge, so finding the mark's background there proves that drawing is not cut off at the
    // plot.
    QVERIFY2(g.mark.top() + 1 < cg.plot.top(), qPrintable(QString::number(g.mark.top())));
    // The bars themselves stay on the front plane.
    QVERIFY(g.front.top() >= cg.frontPlane.top());
    QVERIFY(g.front.bottom() <= cg.frontPlane.bottom());

    const QImage image = chart->grab().toImage();
    COMPARE_COLOUR(at(image, g.mark.left() + 1, g.mark.top() + 1), markBackground, 0);
}

void TestBarChart::pointSizedFontLaysOutAsPixels() {
    // 12 pt at 96 dpi is 16 px: the chart lays out the same on every device.
    auto pixels = kitChart(14.75, 39.88, 15.38);
    auto points = kitChart(14.75, 39.88, 15.38);
    ChartSettings settings = points->settings();
    QFont font = settings.title.font;
    font.setPointSize(12);
    settings.title.font = font;
    points->setSettings(settings);
    // A font set in points reports no pixel size. The chart must keep the font as given and
    // convert it when laying out, not when storing it.
    QVERIFY(points->settings().title.font.pixelSize() <= 0);
    const QRectF bounds(0, 0, 241, 377);
    // 12 × 96 / 72 = 16, the pixel size of the kit's title font, so the band and, below it, the
    // position of the mark must be identical.
    QCOMPARE(points->chartGeometry(bounds).titleBand, pixels->chartGeometry(bounds).titleBand);
    QCOMPARE(points->barGeometry(0, 1, bounds).mark, pixels->barGeometry(0, 1, bounds).mark);
}

void TestBarChart::flatPanelAroundThePlot() {
    auto chart = kitChart(10, 20, 30);
    const ChartGeometry cg = chart->chartGeometry();
    const QImage image = chart->grab().toImage();
    // No bevel at the corners, no wall behind the bars, nothing left of them.
    COMPARE_COLOUR(image.pixelColor(0, 0), panelColour, 0);
    COMPARE_COLOUR(image.pixelColor(200, 312), panelColour, 0);
    // Past the depth from the front plane's left edge and just under the plot's top: a back wall
    // would cover this place if one were drawn.
    COMPARE_COLOUR(at(image, cg.frontPlane.left() + cg.depth + 2, cg.plot.top() + 2), panelColour,
                   0);
    // The strip left of the front plane, where an axis or a side wall would stand, must hold
    // nothing but the panel's colour.
    QCOMPARE(
        countPixels(image,
                    QRectF(0, cg.frontPlane.top(), cg.frontPlane.left(), cg.frontPlane.height()),
                    [](QColor c) { return c != panelColour; }),
        0);
}

void TestBarChart::printColoursOn241x377Picture() {
    auto chart = kitChart(14.75, 39.88, 15.38);
    chart->setPanelColor(white);
    chart->setBottomAxisLabelColor(black);
    QImage image(241, 377, QImage::Format_ARGB32);
    // Magenta occurs nowhere in the chart, so any pixel still in that colour afterwards was not
    // drawn.
    image.fill(Qt::magenta);
    {
        // The painter lives in a block of its own, so that it has finished with the image before
        // the pixels are read.
        QPainter painter(&image);
        chart->render(painter, QRectF(0, 0, 241, 377));
    }
    const QRectF bounds(0, 0, 241, 377);
    const ChartGeometry cg = chart->chartGeometry(bounds);
    // The whole box is drawn, white where the panel shows.
    QCOMPARE(countPixels(image, bounds, [](QColor c) { return c == QColor(Qt::magenta); }), 0);
    COMPARE_COLOUR(image.pixelColor(0, 0), white, 0);
    COMPARE_COLOUR(image.pixelColor(240, 376), white, 0);
    // The title band now shows in its own colour, under white text.
    COMPARE_COLOUR(at(image, cg.titleBand.left() + 1, cg.titleBand.bottom() - 1), panelColour, 0);
    QVERIFY(countPixels(image, cg.titleBand, [](QColor c) { return near(c, white, 30); }) > 20);
    const QColor colours[] = {blue, green, purple};
    for (int i = 0; i < 3; ++i) {
        const BarGeometry g = chart->barGeometry(0, i, bounds);
        const int topRow = static_cast<int>(g.front.top()) + 1;
        COMPARE_COLOUR(at(image, g.front.center().x(), topRow), gradientAt(g, colours[i], topRow),
                       4);
        COMPARE_COLOUR(at(image, g.mark.left() + 1, g.mark.top() + 1), markBackground, 0);
        QVERIFY(countPixels(image, g.label, [](QColor c) { return near(c, black, 60); }) > 10);
    }
}

void TestBarChart::printerWithoutGradientFill() {
    // On a printer whose engine fills no gradient (Qt's Windows print engine), the front
    // faces come as bands of solid colour, the page as it would be: white at the foot, the
    // point's colour at the end, rising and hanging bars alike.
    auto chart = kitChart(14.75, 39.88, -5.38);
    chart->setPanelColor(white);
    // The factor is 3.125, so the 241 x 377 layout becomes 753.125 x 1178.125 and the page image
    // 753 x 1178 pixels.
    constexpr double scale = 300.0 / 96; // the box's screen pixels on a 300 dpi printer
    const QSizeF layout(241, 377);
    StandInWindowsPrinter printer((layout * scale).toSize());
    QPainter painter(&printer);
    // The layout is made in the chart's own pixels and enlarged onto the target, so the geometry
    // asked for below is in layout units and has to be multiplied by the scale to find a place on
    // the page.
    chart->renderScaled(painter, layout, QRectF(QPointF(0, 0), layout * scale));
    painter.end();
    QCOMPARE(printer.gradientFills(), 0);
    const QImage& page = printer.image();
    const QColor colours[] = {blue, green, purple};
    const QRectF bounds(QPointF(0, 0), layout);
    for (int i = 0; i < 3; ++i) {
        const BarGeometry g = chart->barGeometry(0, i, bounds);
        QCOMPARE(g.hanging, i == 2);
        const double x = g.front.center().x() * scale;
        // Samples close to both ends and at the quarters, so that bands in the wrong order, or too
        // coarse ones, show up.
        for (double f : {0.02, 0.25, 0.5, 0.75, 0.98}) {
            const int row = static_cast<int>((g.front.top() + f * g.front.height()) * scale);
            // The gradient's colour at that row's middle, in the chart's own pixels.
            const double foot = g.hanging ? g.front.top() : g.front.bottom();
            const double tip = g.hanging ? g.front.bottom() : g.front.top();
            // Goes back from the page row to layout units: row 500 is (500.5) / 3.125 = 160.16.
            // gradientAt() takes whole layout rows, which would be too rough here, so the formula
            // is repeated for fractions.
            const double t = ((row + 0.5) / scale - foot) / (tip - foot);
            const auto mix = [t](int c) { return int(std::lround(255 + (c - 255) * t)); };
            const QColor& c = colours[i];
            // The tolerance covers the step within one band, whose single colour stands for a
            // short stretch of the gradient.
            COMPARE_COLOUR(at(page, x, row), QColor(mix(c.red()), mix(c.green()), mix(c.blue())),
                           3);
        }
    }
}

void TestBarChart::renderAtAnOffset() {
    auto chart = kitChart(7.12, 19.25, -1.37);
    QImage image(300, 450, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    // Covers columns 20 to 260 and rows 30 to 406, so pixel (261, 407) is the first one outside at
    // the lower right and (260, 406) the last one inside.
    const QRectF target(20, 30, 241, 377);
    {
        QPainter painter(&image);
        chart->render(painter, target);
    }
    // Nothing outside the target, everything inside it.
    QCOMPARE(countPixels(image, QRectF(0, 0, 300, 30),
                         [](QColor c) { return c != QColor(Qt::magenta); }),
             0);
    QCOMPARE(countPixels(image, QRectF(0, 0, 20, 450),
                         [](QColor c) { return c != QColor(Qt::magenta); }),
             0);
    COMPARE_COLOUR(image.pixelColor(261, 407), QColor(Qt::magenta), 0);
    COMPARE_COLOUR(image.pixelColor(20, 30), panelColour, 0);
    COMPARE_COLOUR(image.pixelColor(260, 406), panelColour, 0);
    // Geometry asked for the same box matches what was drawn there.
    const BarGeometry g = chart->barGeometry(0, 1, target);
    const BarGeometry local = chart->barGeometry(0, 1, QRectF(0, 0, 241, 377));
    // Moving the box by whole pixels must move the geometry by exactly that much, without rounding
    // anything differently.
    QCOMPARE(g.front, local.front.translated(20, 30));
    const int topRow = static_cast<int>(g.front.top()) + 1;
    COMPARE_COLOUR(at(image, g.front.center().x(), topRow), gradientAt(g, green, topRow), 4);
    COMPARE_COLOUR(at(image, g.mark.left() + 1, g.mark.top() + 1), markBackground, 0);
    const BarGeometry hanging = chart->barGeometry(0, 2, target);
    COMPARE_COLOUR(at(image, hanging.mark.left() + 1, hanging.mark.top() + 1), markBackground, 0);
}

void TestBarChart::renderScaledIntoPdf() {
    // Looked up at the start but needed after the writing: without the tool the PDF is still
    // produced and its size checked before the test is skipped.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    auto chart = kitChart(14.75, 39.88, 15.38);
    chart->setPanelColor(white);
    chart->setBottomAxisLabelColor(black);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    // A 63.8 x 99.7 mm box at 45.7, 84.9 mm on an A4 page without margins.
    const double mm = 1200 / 25.4;
    const QRectF box(45.7 * mm, 84.9 * mm, 63.8 * mm, 99.7 * mm);
    {
        QPdfWriter writer(file);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        QVERIFY(painter.begin(&writer));
        chart->renderScaled(painter, QSizeF(241, 377), box);
        // Ended explicitly, and the writer goes with the block, so that the file is complete
        // before its size is taken and it is handed to another program.
        painter.end();
    }
    QVERIFY(QFileInfo(file).size() > 1000);
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text is not checked");

    QProcess process;
    // The -bbox option lists every word with its bounding box, and the dash sends the list to
    // standard output.
    process.start(pdftotext, {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(60000));
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // <word xMin="..." yMin="..." xMax="..." yMax="...">text</word>, in points.
    auto word = [&](const QString& text) {
        const QRegularExpression re(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                           "yMax=\"([\\d.]+)\">%1</word>")
                .arg(QRegularExpression::escape(text)));
        const QRegularExpressionMatch m = re.match(html);
        if (!m.hasMatch())
            return QRectF();
        return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    };
    // Points per millimetre, about 2.835. The box is worked out a second time in the unit of the
    // listing, which puts its left edge at about 129.5 points.
    const double pt = 72 / 25.4;
    const QRectF boxPt(45.7 * pt, 84.9 * pt, 63.8 * pt, 99.7 * pt);
    const QRectF left = word(QStringLiteral("Left"));
    const QRectF chartWord = word(QStringLiteral("chart"));
    QVERIFY2(!left.isNull() && !chartWord.isNull(), qPrintable(html.left(2000)));
    for (const QString& text :
         {QStringLiteral("ONE"), QStringLiteral("TWO"), QStringLiteral("THREE"),
          QStringLiteral("21,07"), QStringLiteral("56,96")}) {
        const QRectF r = word(text);
        QVERIFY2(!r.isNull(), qPrintable(text));
        QVERIFY2(boxPt.contains(r), qPrintable(text));
    }
    // The title is centred in the box, near its top, at the 16-pixel height scaled like
    // the box (241 x 377 pixels into 63.8 x 99.7 mm): about 12 points.
    const QRectF title = left.united(chartWord);
    QVERIFY(boxPt.contains(title));
    QVERIFY2(std::fabs(title.center().x() - boxPt.center().x()) < 3,
             qPrintable(QString::number(title.center().x())));
    QVERIFY(title.top() - boxPt.top() < 12);
    // 16 pixels of 377 in a height of 99.7 mm are 4.23 mm, or 12 points. The limits are wide
    // because the listed box follows the font's own ascent and descent.
    QVERIFY2(title.height() > 9 && title.height() < 17,
             qPrintable(QString::number(title.height())));
    // The marks stand above the labels.
    QVERIFY(word(QStringLiteral("21,07")).bottom() < word(QStringLiteral("ONE")).top());
}

// --------------------------------------------------------------------------------------
// Accessibility

void TestBarChart::accessibleTexts() {
    BarChart chart;
    QCOMPARE(chart.accessibleDescription(), QString());
    chart.setSettings(kitChartSettings());
    QCOMPARE(chart.accessibleName(), QString("Left chart"));
    BarSeries* series = chart.addSeries(std::make_unique<BarSeries>());
    QCOMPARE(chart.accessibleDescription(), QString());

    fill(*series, 14.75, 39.88, 15.38);
    const QString expected("ONE 21,07 %; TWO 56,96 %; THREE 21,97 %");
    QCOMPARE(chart.accessibleDescription(), expected);
    // Asks the way a screen reader does, so the texts must come through Qt's accessibility
    // interface and not just from the widget's properties.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&chart);
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), QString("Left chart"));
    QCOMPARE(face->text(QAccessible::Description), expected);

    // Kept up to date: mark texts, title, points, series.
    series->setMarkTextFunction([](const BarSeries&, int i) { return QString("p%1").arg(i); });
    // No point changed here; the new function alone must bring the description up to date.
    QCOMPARE(chart.accessibleDescription(), QString("ONE p0; TWO p1; THREE p2"));
    chart.setTitleText("Right chart");
    QCOMPARE(chart.accessibleName(), QString("Right chart"));
    series->clear();
    QCOMPARE(chart.accessibleDescription(), QString());
    series->add(2, "TWO", green);
    // The mark text function outlives clear(), so the new point at index 0 reads "p0" although it
    // is labelled TWO.
    QCOMPARE(chart.accessibleDescription(), QString("TWO p0"));
    chart.removeAllSeries();
    QCOMPARE(chart.accessibleDescription(), QString());
}

// --------------------------------------------------------------------------------------
// Mouse and keyboard

void TestBarChart::wheelHook_data() {
    QTest::addColumn<bool>("connectHook");
    QTest::addColumn<bool>("handle");
    QTest::addColumn<int>("parentWheels");
    // The last column is the number of wheel events the parent must see. It is zero only if a hook
    // is connected and reports the event as handled.
    QTest::newRow("handled: swallowed") << true << true << 0;
    QTest::newRow("not handled: goes on") << true << false << 1;
    QTest::newRow("no hook: goes on") << false << false << 1;
}

void TestBarChart::wheelHook() {
    QFETCH(bool, connectHook);
    QFETCH(bool, handle);
    QFETCH(int, parentWheels);
    EventRecordingParent parent;
    parent.resize(400, 400);
    auto* chart = new BarChart(&parent);
    chart->setSettings(kitChartSettings());
    fill(*chart->addSeries(std::make_unique<BarSeries>()), 14.75, 39.88, 15.38);
    chart->setGeometry(QRect(QPoint(10, 10), screenSize));
    int hooks = 0;
    if (connectHook) {
        // The connection has to be direct: the chart needs the answer in *handled when the signal
        // returns, and the event itself lives on the stack of this test.
        connect(
            chart, &BarChart::mouseWheel, chart,
            [&](QWheelEvent* event, bool* handled) {
                ++hooks;
                QVERIFY(event);
                *handled = handle;
            },
            Qt::DirectConnection);
    }
    // Settings, points and picture are kept from before the event, so that the final checks can
    // show that the wheel neither zooms nor scrolls the chart.
    const ChartSettings settings = chart->settings();
    const QList<BarPoint> points = chart->series(0)->points();
    const QImage before = chart->grab().toImage();
    QSignalSpy changed(chart, &BarChart::contentChanged);

    // As the window system delivers it: a spontaneous event, which Qt passes on to the
    // parent when the receiver ignores it (sendEvent() would make it a synthesized one,
    // which stops at the receiver).
    QWheelEvent event = wheelAt(QPoint(50, 50));
    QSpontaneKeyEvent::setSpontaneous(&event);
    // notify() is where Qt carries an ignored wheel event on to the parent widget, so going
    // through it tests the route and not just the chart's handler.
    qApp->notify(chart, &event);

    QCOMPARE(hooks, connectHook ? 1 : 0);
    QCOMPARE(parent.wheels, parentWheels);
    if (handle)
        QVERIFY(event.isAccepted());
    QCOMPARE(changed.count(), 0);
    QVERIFY(chart->settings() == settings);
    QVERIFY(chart->series(0)->points() == points);
    QCOMPARE(chart->grab().toImage(), before);
}

void TestBarChart::pressHook_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("left") << Qt::LeftButton << false << Qt::KeyboardModifiers();
    QTest::newRow("right") << Qt::RightButton << false << Qt::KeyboardModifiers();
    QTest::newRow("middle") << Qt::MiddleButton << false << Qt::KeyboardModifiers();
    QTest::newRow("left double") << Qt::LeftButton << true << Qt::KeyboardModifiers();
    QTest::newRow("right double") << Qt::RightButton << true << Qt::KeyboardModifiers();
    QTest::newRow("middle double") << Qt::MiddleButton << true << Qt::KeyboardModifiers();
    QTest::newRow("shift left") << Qt::LeftButton << false
                                << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestBarChart::pressHook() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    auto chart = kitChart(14.75, 39.88, 15.38);
    const ChartSettings settings = chart->settings();
    const QImage before = chart->grab().toImage();
    QSignalSpy downs(chart.get(), &BarChart::mouseDown);
    QSignalSpy changed(chart.get(), &BarChart::contentChanged);

    // What Qt delivers for a click and for a double click: the second press of a double
    // click comes as a double-click event.
    const QPointF position(60, 150);
    // button is the one that caused the event, and buttons those held down after it. That is why a
    // release passes NoButton for the second.
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, position, chart->mapToGlobal(position), button, buttons, modifiers);
        QApplication::sendEvent(chart.get(), &event);
    };
    send(QEvent::MouseButtonPress, button);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (doubleClick) {
        // Takes the place of the second press, so the chart must raise mouseDown from the
        // double-click handler as well to reach two signals.
        send(QEvent::MouseButtonDblClick, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }

    QCOMPARE(downs.count(), doubleClick ? 2 : 1);
    for (const QList<QVariant>& args : downs) {
        // The signal carries the button, the modifiers and the position in this order, the
        // position in the chart's own coordinates.
        QCOMPARE(args.at(0).value<Qt::MouseButton>(), button);
        QCOMPARE(args.at(1).value<Qt::KeyboardModifiers>(), modifiers);
        QCOMPARE(args.at(2).toPoint(), position.toPoint());
    }
    // With zoom and panning off, the press changes nothing.
    QCOMPARE(changed.count(), 0);
    QVERIFY(chart->settings() == settings);
    QCOMPARE(chart->grab().toImage(), before);
}

void TestBarChart::rightClickReachesParentContextMenu() {
    EventRecordingParent window;
    window.resize(400, 400);
    auto* chart = new BarChart(&window);
    chart->setSettings(kitChartSettings());
    chart->setGeometry(QRect(QPoint(20, 20), screenSize));
    QCOMPARE(chart->contextMenuPolicy(), Qt::DefaultContextMenu);
    QSignalSpy downs(chart, &BarChart::mouseDown);

    // A context-menu event at the chart goes on to its parent.
    QContextMenuEvent direct(QContextMenuEvent::Mouse, QPoint(30, 30),
                             chart->mapToGlobal(QPoint(30, 30)));
    // Unlike the wheel event above, a context-menu event travels to the parent when sent this way,
    // without being marked as spontaneous.
    QApplication::sendEvent(chart, &direct);
    QCOMPARE(window.contextMenus, 1);

    // Through the window layer: a real right click over the chart reaches both the
    // chart's press hook and the window's context menu.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The chart is a direct child of the window, so the centre of its geometry is already in
    // window coordinates.
    const QPoint over = chart->geometry().center();
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier, over);
    // The count includes the event sent directly before, so the click accounts for one. The single
    // mouseDown shows that the direct context-menu event raised none.
    QTRY_COMPARE(window.contextMenus, 2);
    QCOMPARE(downs.count(), 1);
    QCOMPARE(downs.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
}

void TestBarChart::clickGivesNoFocusButTabDoes() {
    QWidget window;
    window.resize(400, 400);
    auto* edit = new QLineEdit(&window);
    // The field starts at x = 250, right of the chart, which ends before 221, so the click at the
    // chart's centre cannot land on the field.
    edit->setGeometry(250, 20, 100, 24);
    auto* chart = new BarChart(&window);
    chart->setSettings(kitChartSettings());
    chart->setGeometry(QRect(QPoint(20, 20), screenSize));
    QCOMPARE(chart->focusPolicy(), Qt::TabFocus);
    window.show();
    window.activateWindow();
    // A widget reports focus only while its window is active, so without this wait the focus
    // checks would mean nothing.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      chart->geometry().center());
    // Lets pending events run, so that a focus change still on its way would be seen by the next
    // two checks.
    QCoreApplication::processEvents();
    QVERIFY(edit->hasFocus());
    QVERIFY(!chart->hasFocus());

    // Tab from the field goes round to the chart.
    QTest::keyClick(edit, Qt::Key_Tab);
    QTRY_VERIFY(chart->hasFocus());
}

// A failure while painting opens no box from inside the paint: it is reported once the
// paint is over, and the box's own repaints of the chart, failing again, report nothing more.
void TestBarChart::paintFailureReportedOnceAfterPainting_data() {
    QTest::addColumn<int>("failures"); // paints that fail before the render works again
    QTest::newRow("fails once") << 1;
    // Far more than the paints this test causes, so the render does not recover before the end.
    QTest::newRow("fails on every paint") << 1000;
}

void TestBarChart::paintFailureReportedOnceAfterPainting() {
    QFETCH(int, failures);
    auto chart = kitChart(14.75, 39.88, 15.38);
    // Zero at first, so that showing the chart and its first paints succeed; the failures begin
    // when the test sets it.
    int left = 0; // the render fails while this is above 0
    // The mark texts are asked for during painting, which makes this function a way to fail in the
    // middle of a paint. Each throw ends that paint, so the counter falls by one per failed paint.
    chart->series(0)->setMarkTextFunction([&left](const BarSeries&, int) -> QString {
        if (left > 0) {
            --left;
            throw talviren::Failure(QStringLiteral("Le rendu a \u00e9chou\u00e9"));
        }
        return QStringLiteral("m");
    });
    QStringList reported;
    bool reportedWhilePainting = false;
    const talviren::FailurePresenter previous =
        talviren::setFailurePresenter([&](const QString& message) {
            reported << message;
            reportedWhilePainting = reportedWhilePainting || chart->paintingActive();
            // Calls back into the chart from within the report. If each failed paint were
            // reported, the row that keeps failing would report again from here, over and over.
            chart->repaint(); // as the error box's nested loop does
        });
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
    left = failures;
    chart->repaint();
    // repaint() paints before it returns, so an empty list at this point shows that the report was
    // put off until later.
    QVERIFY(reported.isEmpty()); // not from inside the paint
    QTRY_COMPARE(reported.size(), 1);
    chart->repaint();
    QVERIFY(drainEventQueue()); // what this paint reported, if anything, has come
    // The presenter refers to local variables of this test, so it has to be replaced before they
    // go out of scope.
    talviren::setFailurePresenter(previous);
    QCOMPARE(reported, QStringList{QStringLiteral("Le rendu a \u00e9chou\u00e9")});
    QVERIFY(!reportedWhilePainting);

    // Once a paint has succeeded, a new failure is reported again.
    if (failures == 1) {
        // In this row the repaint made by the presenter has already succeeded, which arms the
        // reporting again; one more failing paint must bring the list to two entries.
        left = 1;
        // This presenter only records. The point here is the second report, not what happens
        // during it.
        talviren::setFailurePresenter([&](const QString& message) { reported << message; });
        chart->repaint();
        QTRY_COMPARE(reported.size(), 2);
        talviren::setFailurePresenter(previous);
    }
}

// Supplies a main() with a QApplication, which widgets need. The .moc include follows because the
// test class is declared in this source file and not in a header.
QTEST_MAIN(TestBarChart)
#include "tst_barchart.moc"
