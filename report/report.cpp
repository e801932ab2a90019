#include "report/report.h"

#include "charts/barchart.h"
#include "charts/barseries.h"
#include "desktop/failure.h"
#include "product/palette.h"
#include "product/product.h"
#include "report/printrun.h"
#include "report/printsystem.h"

#include <QGuiApplication>
#include <QPainter>

namespace talviren {
namespace {

const QColor kPaperPanel(palette::kPaperChartPanel);
const QColor kPaperCaptions(palette::kPaperChartAxisLabels);

// A chart box lays its chart out at the box's size on screen at 100 % zoom.
const QSizeF kChartLayout(241, 377);

using Align = TextBox::Align;

// The columns of the sheet's rows, in millimetres: the captions and headings at the left,
// the units ending under the Watson chart's right edge; each value box is the row's own.
constexpr double kCaptionLeft = 46.0;
constexpr double kCaptionHeight = 5.0;
constexpr double kHeadingWidth = 53.2;
constexpr double kValueHeight = 5.3;
constexpr double kUnitLeft = 170.9;
constexpr double kUnitWidth = 6.6;
constexpr int kRowPoints = 12;

const QRectF kHumeChartBox(45.7, 84.9, 63.8, 99.7);
const QRectF kWatsonChartBox(113.7, 84.9, 63.8, 99.7);

// The inner chart before its first copy, with a bar series of value marks; every chart
// copy replaces its series and its settings, so none of this ever prints.
std::unique_ptr<BarChart> makeInnerChart(const QString& name) {
    auto chart = std::make_unique<BarChart>();
    chart->setObjectName(name);
    auto series = std::make_unique<BarSeries>();
    BarSeriesSettings settings;
    settings.marks.style = MarkStyle::Value;
    series->setSettings(settings);
    chart->addSeries(std::move(series));
    return chart;
}

} // namespace

Report::Report(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("report"));
    page_.add<FilledBox>(QStringLiteral("background"), QRectF(10.0, 10.0, 190.0, 286.3),
                         QColor(palette::kPaper));
    page_.add<FilledBox>(QStringLiteral("headerBand"), QRectF(10.3, 10.0, 13.2, 40.5),
                         QColor(palette::kPageHeaderBand));
    page_.add<FilledBox>(QStringLiteral("sideBar"), QRectF(10.3, 52.3, 13.2, 235.2),
                         QColor(palette::kPageSideBar));
    page_.add<PictureBox>(QStringLiteral("headerPicture"), QRectF(50.2, 14.2, 123.0, 23.5),
                          QStringLiteral(":/pictures/report-header.svg"));
    page_.add<TextBox>(QStringLiteral("title"), QRectF(24.8, 37.3, 173.8, 7.4),
                       QStringLiteral("Evaluation de la composition corporelle"), Align::Centre, 18,
                       false);
    // The rows above the charts, the charts, then the rows below them, whose opaque boxes
    // cover whatever of a chart passes its box.
    for (const SheetRowInfo& row : kSheetRows) {
        if (!humeChartBox_ && row.page.top > kHumeChartBox.top())
            addChartBoxes();
        addRow(row);
    }
    if (!humeChartBox_)
        addChartBoxes();
    page_.add<TextBox>(QStringLiteral("creditLine"), QRectF(24.8, 274.3, 173.8, 5.0),
                       product::creditLine(), Align::Centre, 12, false);
    page_.add<TextBox>(QStringLiteral("versionLine"), QRectF(24.8, 279.9, 173.8, 5.0),
                       product::applicationTitle(), Align::Centre, 12, false);
}

void Report::addChartBoxes() {
    humeChartBox_ =
        page_.add<ChartBox>(QStringLiteral("humeChart"), kHumeChartBox, kChartLayout,
                            [] { return makeInnerChart(QStringLiteral("humeChartCopy")); });
    watsonChartBox_ =
        page_.add<ChartBox>(QStringLiteral("watsonChart"), kWatsonChartBox, kChartLayout,
                            [] { return makeInnerChart(QStringLiteral("watsonChartCopy")); });
}

// A row of the sheet: its group's heading when the row is the group's first, its caption,
// its value box (the placeholder "Nom" until the first contents) and its unit.
void Report::addRow(const SheetRowInfo& row) {
    const double top = row.page.top;
    const QString name = QString::fromLatin1(row.name);
    if (const SheetHeading* heading = sheetHeadingAbove(row.row))
        page_.add<TextBox>(QString::fromLatin1(heading->name),
                           QRectF(kCaptionLeft, heading->pageTop, kHeadingWidth, kValueHeight),
                           QString::fromUtf8(heading->pageCaption), Align::Left, kRowPoints, true);
    page_.add<TextBox>(name + QStringLiteral("Caption"),
                       QRectF(kCaptionLeft, top, row.page.captionWidth, kCaptionHeight),
                       sheetPageCaption(row), Align::Left, kRowPoints, false);
    TextBox* value =
        page_.add<TextBox>(name, QRectF(row.page.valueLeft, top, row.page.valueWidth, kValueHeight),
                           QStringLiteral("Nom"), Align::Right, kRowPoints, true);
    valueBoxes_.emplace_back(value, row.row);
    if (*row.unit)
        page_.add<TextBox>(name + QStringLiteral("Unit"),
                           QRectF(kUnitLeft, top, kUnitWidth, kValueHeight),
                           QString::fromUtf8(row.unit), Align::Right, kRowPoints, true);
}

Report::~Report() {
    if (run_) {
        run_.reset(); // waits for the print to end
        QGuiApplication::restoreOverrideCursor();
    }
}

QString Report::documentName() {
    return QStringLiteral(" Aperçu avant impression");
}

void Report::setPrintSystem(std::unique_ptr<PrintSystem> system) {
    printSystem_ = std::move(system);
}

void Report::setContents(const ReportContents& contents) {
    for (const auto& [box, row] : valueBoxes_)
        box->setCaption(contents.texts[row]);
    humeChart_ = contents.humeChart;
    watsonChart_ = contents.watsonChart;
}

void Report::print(const ReportContents& contents) {
    if (run_)
        return;
    setContents(contents);
    // Everything the page needs is made ready here: the chart boxes get their copies, which
    // only this report touches, and which nothing changes until the page is drawn. They are
    // copied once more once the page is drawn.
    copyCharts();
    run_ = std::make_unique<PrintRun>(
        printSystem_, documentName(), [this](QPainter& painter) { renderPage(painter, page_); },
        this);
    connect(run_.get(), &PrintRun::pageDrawn, this, &Report::copyCharts);
    connect(run_.get(), &PrintRun::finished, this, &Report::endPrint);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    run_->start();
}

void Report::endPrint(PrintOutcome outcome, const QString& message) {
    // The run's thread has done its last act; the run goes once its signal has returned.
    run_.release()->deleteLater();
    QGuiApplication::restoreOverrideCursor();
    const QString shown = outcome == PrintOutcome::Failed ? message : printOutcomeMessage(outcome);
    if (!shown.isEmpty())
        presentFailure(shown);
    Q_EMIT printEnded();
}

void Report::copyCharts() {
    const std::pair<BarChart*, ChartBox*> copies[] = {{humeChart_.data(), humeChartBox_},
                                                      {watsonChart_.data(), watsonChartBox_}};
    for (const auto& [source, target] : copies) {
        if (!source)
            continue;
        copyChart(*source, *target);
        // The copy takes the paper's colours; the chart on the screen is left alone.
        BarChart& copy = target->chart();
        copy.setPanelColor(kPaperPanel);
        copy.setBottomAxisLabelColor(kPaperCaptions);
    }
    Q_EMIT chartsCopied();
}

void copyChart(const BarChart& source, ChartBox& target) {
    BarChart& inner = target.chart();
    inner.removeAllSeries();
    inner.copySettingsFrom(source);
    for (int i = 0; i < source.seriesCount(); ++i)
        inner.addSeries(source.series(i)->clone());
}

} // namespace talviren
