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

// A text box of the page: a fixed caption, a caption of the product's credits, or a value
// box (no text of its own) that shows one text of the contents.
struct TextPlace {
    const char* name;
    const char* text; // nullptr: a value box or a product text
    QRectF box;
    Align align;
    int points;
    bool bold;
    QString ReportContents::*value = nullptr;
    QString (*productText)() = nullptr;
};

constexpr Align L = Align::Left;
constexpr Align R = Align::Right;
constexpr Align C = Align::Centre;

// The text boxes above the charts, then those below them, in drawing order.
const TextPlace kUpperTexts[] = {
    {"title", "Evaluation de la composition corporelle", {24.8, 37.3, 173.8, 7.4}, C, 18, false},
    {"surnameCaption", "Nom", {46.0, 54.2, 53.2, 5.0}, L, 12, false},
    {"surname", nullptr, {124.3, 54.2, 53.2, 5.3}, R, 12, true, &ReportContents::surname},
    {"firstNameCaption", "Prénom", {46.0, 60.5, 53.2, 5.0}, L, 12, false},
    {"firstName", nullptr, {124.3, 60.5, 53.2, 5.3}, R, 12, true, &ReportContents::firstName},
    {"birthDateCaption", "Date de naissance", {46.0, 66.9, 53.2, 5.0}, L, 12, false},
    {"birthDate", nullptr, {124.3, 66.9, 53.2, 5.3}, R, 12, true, &ReportContents::birthDate},
    {"examinationDateCaption", "Date de l' examen", {46.0, 73.2, 53.2, 5.0}, L, 12, false},
    {"examinationDate",
     nullptr,
     {124.3, 73.2, 53.2, 5.3},
     R,
     12,
     true,
     &ReportContents::examinationDate},
    {"sexCaption", "Sexe du sujet", {46.0, 79.6, 53.2, 5.0}, L, 12, false},
    {"sex", nullptr, {124.3, 79.6, 53.2, 5.3}, R, 12, true, &ReportContents::sex},
};

const TextPlace kLowerTexts[] = {
    {"heightCaption", "Taille", {46.0, 185.4, 53.2, 5.0}, L, 12, false},
    {"height", nullptr, {130.7, 185.4, 38.4, 5.3}, R, 12, true, &ReportContents::height},
    {"heightUnit", "cm", {170.9, 185.4, 6.6, 5.3}, R, 12, true},
    {"weightCaption", "Poids corporel", {46.0, 191.8, 53.2, 5.0}, L, 12, false},
    {"weight", nullptr, {130.7, 191.8, 38.4, 5.3}, R, 12, true, &ReportContents::weight},
    {"weightUnit", "kg", {170.9, 191.8, 6.6, 5.3}, R, 12, true},
    {"humeHeading", "Formule de HUME", {46.0, 198.9, 53.2, 5.3}, L, 12, true},
    {"humeWaterCaption", "Eau corporelle totale", {46.0, 204.5, 53.2, 5.0}, L, 12, false},
    {"humeWater", nullptr, {141.2, 204.5, 27.8, 5.3}, R, 12, true, &ReportContents::humeWater},
    {"humeWaterUnit", "kg", {170.9, 204.5, 6.6, 5.3}, R, 12, true},
    {"humeLeanMassCaption", "Masse maigre non hydrique", {46.0, 210.8, 72.2, 5.0}, L, 12, false},
    {"humeLeanMass",
     nullptr,
     {141.2, 210.8, 27.8, 5.3},
     R,
     12,
     true,
     &ReportContents::humeLeanMass},
    {"humeLeanMassUnit", "kg", {170.9, 210.8, 6.6, 5.3}, R, 12, true},
    {"humeFatMassCaption", "Masse grasse totale", {46.0, 217.2, 65.4, 5.0}, L, 12, false},
    {"humeFatMass", nullptr, {141.2, 217.2, 27.8, 5.3}, R, 12, true, &ReportContents::humeFatMass},
    {"humeFatMassUnit", "kg", {170.9, 217.2, 6.6, 5.3}, R, 12, true},
    {"watsonHeading", "Formule de WATSON", {46.0, 224.3, 53.2, 5.3}, L, 12, true},
    {"watsonWaterCaption", "Eau corporelle totale", {46.0, 229.9, 53.2, 5.0}, L, 12, false},
    {"watsonWater", nullptr, {141.2, 229.9, 27.8, 5.3}, R, 12, true, &ReportContents::watsonWater},
    {"watsonWaterUnit", "kg", {170.9, 229.9, 6.6, 5.3}, R, 12, true},
    {"watsonLeanMassCaption", "Masse maigre non hydrique", {46.0, 236.2, 59.5, 5.0}, L, 12, false},
    {"watsonLeanMass",
     nullptr,
     {141.2, 236.2, 27.8, 5.3},
     R,
     12,
     true,
     &ReportContents::watsonLeanMass},
    {"watsonLeanMassUnit", "kg", {170.9, 236.2, 6.6, 5.3}, R, 12, true},
    {"watsonFatMassCaption", "Masse grasse totale", {46.0, 242.6, 59.5, 5.0}, L, 12, false},
    {"watsonFatMass",
     nullptr,
     {141.2, 242.6, 27.8, 5.3},
     R,
     12,
     true,
     &ReportContents::watsonFatMass},
    {"watsonFatMassUnit", "kg", {170.9, 242.6, 6.6, 5.3}, R, 12, true},
    {"creditLine", nullptr, {24.8, 274.3, 173.8, 5.0}, C, 12, false, nullptr, product::creditLine},
    {"versionLine",
     nullptr,
     {24.8, 279.9, 173.8, 5.0},
     C,
     12,
     false,
     nullptr,
     product::applicationTitle},
};

// Adds the text boxes to the page; each value box is listed in values with its text.
void addTexts(Page& page, const TextPlace* first, const TextPlace* last,
              std::vector<std::pair<TextBox*, QString ReportContents::*>>& values) {
    for (const TextPlace* t = first; t != last; ++t) {
        const QString text = t->text          ? QString::fromUtf8(t->text)
                             : t->productText ? t->productText()
                                              : QStringLiteral("Nom");
        auto* box = page.add<TextBox>(QString::fromLatin1(t->name), t->box, text, t->align,
                                      t->points, t->bold);
        if (t->value)
            values.emplace_back(box, t->value);
    }
}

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
    addTexts(page_, std::begin(kUpperTexts), std::end(kUpperTexts), valueBoxes_);
    humeChartBox_ = page_.add<ChartBox>(
        QStringLiteral("humeChart"), QRectF(45.7, 84.9, 63.8, 99.7), kChartLayout,
        [] { return makeInnerChart(QStringLiteral("humeChartCopy")); });
    watsonChartBox_ = page_.add<ChartBox>(
        QStringLiteral("watsonChart"), QRectF(113.7, 84.9, 63.8, 99.7), kChartLayout,
        [] { return makeInnerChart(QStringLiteral("watsonChartCopy")); });
    addTexts(page_, std::begin(kLowerTexts), std::end(kLowerTexts), valueBoxes_);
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
    for (const auto& [box, value] : valueBoxes_)
        box->setCaption(contents.*value);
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
