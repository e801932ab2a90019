/*
 * Lays out the report page once, in the constructor, then refreshes its charts and prints it at
 * each Print(). A print goes through QuickRepNeedData(), which fills the chart boxes, then through
 * a PrintRun, which draws the page and reports back by signals until endPrint() closes it. A
 * non-null run_ marks a print under way: it turns a second Print() away and goes with one busy
 * cursor, which whoever ends the run must restore.
 */
#include "report/impression.h"

#include "report/printrun.h"
#include "report/printsystem.h"
#include "widgets/barchart.h"
#include "widgets/barseries.h"
#include "widgets/failure.h"

#include <QGuiApplication>
#include <QPainter>

TQuickReportImage* QuickReportImage = nullptr;

using namespace talviren;

namespace {

const QColor kBandGreen(177, 202, 147);
const QColor kBandDark(77, 77, 57);
const QColor kPaperPanel(255, 255, 255);
const QColor kPaperCaptions(0, 0, 0);

// A chart box lays its chart out at the box's size on screen at 100 % zoom.
const QSizeF kChartLayout(241, 377);

using Align = TextBox::Align;

// One row of the layout tables. The name becomes the box's name, by which the constructor looks
// the value boxes up again, so both spellings must agree.
struct TextPlace {
    const char* name;
    const char* text; // nullptr: a value box, filled at each print
    QRectF box;
    Align align;
    int points;
    bool bold;
};

constexpr Align L = Align::Left;
constexpr Align R = Align::Right;
constexpr Align C = Align::Centre;

// The text boxes above the charts, then those below them, in drawing order.
const TextPlace kUpperTexts[] = {
    {"QRLabel26",
     "Evaluation de la composition corporelle",
     {24.8, 37.3, 173.8, 7.4},
     C,
     18,
     false},
    {"QRLabel14", "Nom", {46.0, 54.2, 53.2, 5.0}, L, 12, false},
    {"QRLabel2", nullptr, {124.3, 54.2, 53.2, 5.3}, R, 12, true},
    {"QRLabel15", "Prénom", {46.0, 60.5, 53.2, 5.0}, L, 12, false},
    {"QRLabel3", nullptr, {124.3, 60.5, 53.2, 5.3}, R, 12, true},
    {"QRLabel16", "Date de naissance", {46.0, 66.9, 53.2, 5.0}, L, 12, false},
    {"QRLabel4", nullptr, {124.3, 66.9, 53.2, 5.3}, R, 12, true},
    {"QRLabel17", "Date de l' examen", {46.0, 73.2, 53.2, 5.0}, L, 12, false},
    {"QRLabel5", nullptr, {124.3, 73.2, 53.2, 5.3}, R, 12, true},
    {"QRLabel36", "Sexe du sujet", {46.0, 79.6, 53.2, 5.0}, L, 12, false},
    {"QRLabel40", nullptr, {124.3, 79.6, 53.2, 5.3}, R, 12, true},
};

// Values end at about 169 (130.7 + 38.4 or 141.2 + 27.8) and units at 177.5 (170.9 + 6.6), the
// right edge of the upper values too (124.3 + 53.2). Moving a box means changing left and width
// together to keep these columns straight.
const TextPlace kLowerTexts[] = {
    {"QRLabel38", "Taille", {46.0, 185.4, 53.2, 5.0}, L, 12, false},
    {"QRLabel42", nullptr, {130.7, 185.4, 38.4, 5.3}, R, 12, true},
    {"QRLabel19", "cm", {170.9, 185.4, 6.6, 5.3}, R, 12, true},
    {"QRLabel39", "Poids corporel", {46.0, 191.8, 53.2, 5.0}, L, 12, false},
    {"QRLabel43", nullptr, {130.7, 191.8, 38.4, 5.3}, R, 12, true},
    {"QRLabel33", "kg", {170.9, 191.8, 6.6, 5.3}, R, 12, true},
    {"QRLabel25", "Formule de HUME", {46.0, 198.9, 53.2, 5.3}, L, 12, true},
    {"QRLabel27", "Eau corporelle totale", {46.0, 204.5, 53.2, 5.0}, L, 12, false},
    {"QRLabel8", nullptr, {141.2, 204.5, 27.8, 5.3}, R, 12, true},
    {"QRLabel35", "kg", {170.9, 204.5, 6.6, 5.3}, R, 12, true},
    {"QRLabel22", "Masse maigre non hydrique", {46.0, 210.8, 72.2, 5.0}, L, 12, false},
    {"QRLabel10", nullptr, {141.2, 210.8, 27.8, 5.3}, R, 12, true},
    {"QRLabel29", "kg", {170.9, 210.8, 6.6, 5.3}, R, 12, true},
    {"QRLabel23", "Masse grasse totale", {46.0, 217.2, 65.4, 5.0}, L, 12, false},
    {"QRLabel12", nullptr, {141.2, 217.2, 27.8, 5.3}, R, 12, true},
    {"QRLabel30", "kg", {170.9, 217.2, 6.6, 5.3}, R, 12, true},
    {"QRLabel7", "Formule de WATSON", {46.0, 224.3, 53.2, 5.3}, L, 12, true},
    {"QRLabel9", "Eau corporelle totale", {46.0, 229.9, 53.2, 5.0}, L, 12, false},
    {"QRLabel18", nullptr, {141.2, 229.9, 27.8, 5.3}, R, 12, true},
    {"QRLabel31", "kg", {170.9, 229.9, 6.6, 5.3}, R, 12, true},
    {"QRLabel32", "Masse maigre non hydrique", {46.0, 236.2, 59.5, 5.0}, L, 12, false},
    {"QRLabel6", nullptr, {141.2, 236.2, 27.8, 5.3}, R, 12, true},
    {"QRLabel28", "kg", {170.9, 236.2, 6.6, 5.3}, R, 12, true},
    {"QRLabel34", "Masse grasse totale", {46.0, 242.6, 59.5, 5.0}, L, 12, false},
    {"QRLabel37", nullptr, {141.2, 242.6, 27.8, 5.3}, R, 12, true},
    {"QRLabel41", "kg", {170.9, 242.6, 6.6, 5.3}, R, 12, true},
    {"QRLabel11",
     "Logiciel développé par le Docteur VARLANDE",
     {24.8, 274.3, 173.8, 5.0},
     C,
     12,
     false},
    {"QRLabel13", "TALVIREN Version 1.0", {24.8, 279.9, 173.8, 5.0}, C, 12, false},
};

// Takes the half-open range [first, last). A row without text starts out as "Nom" and keeps it
// until the box is filled.
void addTexts(Page& page, const TextPlace* first, const TextPlace* last) {
    for (const TextPlace* t = first; t != last; ++t)
        page.add<TextBox>(QString::fromLatin1(t->name), t->box,
                          t->text ? QString::fromUtf8(t->text) : QStringLiteral("Nom"), t->align,
                          t->points, t->bold);
}

// The inner chart as the report form designs it; every data request replaces its series
// and its settings, so none of this ever prints.
std::unique_ptr<BarChart> makeInnerChart(const QString& name) {
    auto chart = std::make_unique<BarChart>();
    chart->setObjectName(name);
    chart->setTitleText(QStringLiteral("TQRDBChart"));
    auto series = std::make_unique<BarSeries>();
    BarSeriesSettings settings;
    settings.marks.style = MarkStyle::Value;
    series->setSettings(settings);
    chart->addSeries(std::move(series));
    return chart;
}

// Gives an on-screen chart its paper colours for as long as it lives, then its screen
// colours (the window's olive panel, white captions) back. Nothing in between lets an event
// through, so the chart is never shown so.
class PaperColours {
public:
    // The initialisers read the screen colours before the body overwrites them. Only a reference
    // is kept, so the chart must outlive this object.
    explicit PaperColours(BarChart& chart)
        : chart_(chart), screenPanel_(chart.panelColor()),
          screenCaptions_(chart.bottomAxisLabelColor()) {
        chart_.setPanelColor(kPaperPanel);
        chart_.setBottomAxisLabelColor(kPaperCaptions);
    }
    ~PaperColours() {
        chart_.setPanelColor(screenPanel_);
        chart_.setBottomAxisLabelColor(screenCaptions_);
    }
    // A copy would put the screen colours back a second time, at a moment of its own.
    PaperColours(const PaperColours&) = delete;
    PaperColours& operator=(const PaperColours&) = delete;

private:
    BarChart& chart_;
    const QColor screenPanel_;
    const QColor screenCaptions_;
};

} // namespace

TQuickReportImage::TQuickReportImage(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("QuickReportImage"));
    // Boxes are drawn in the order they are added, so the white ground goes first; added later, it
    // would paint over what came before it.
    page_.add<FilledBox>(QStringLiteral("DetailBand1"), QRectF(10.0, 10.0, 190.0, 286.3),
                         Qt::white);
    page_.add<FilledBox>(QStringLiteral("QRLabel20"), QRectF(10.3, 10.0, 13.2, 40.5), kBandGreen);
    page_.add<FilledBox>(QStringLiteral("QRLabel24"), QRectF(10.3, 52.3, 13.2, 235.2), kBandDark);
    page_.add<PictureBox>(QStringLiteral("QRImage2"), QRectF(50.2, 14.2, 123.0, 23.5),
                          QStringLiteral(":/pictures/report-header.svg"));
    addTexts(page_, std::begin(kUpperTexts), std::end(kUpperTexts));
    // The box, 63.8 by 99.7, has nearly the proportions of kChartLayout (both about 0.64), so the
    // two sizes should change together. The second chart ends at 113.7 + 63.8 = 177.5, in line
    // with the value column.
    QRChart1 = page_.add<ChartBox>(QStringLiteral("QRChart1"), QRectF(45.7, 84.9, 63.8, 99.7),
                                   kChartLayout,
                                   [] { return makeInnerChart(QStringLiteral("QRDBChart1")); });
    QRChart2 = page_.add<ChartBox>(QStringLiteral("QRChart2"), QRectF(113.7, 84.9, 63.8, 99.7),
                                   kChartLayout,
                                   [] { return makeInnerChart(QStringLiteral("QRDBChart2")); });
    addTexts(page_, std::begin(kLowerTexts), std::end(kLowerTexts));

    const auto box = [this](const char* name) {
        // The cast is unchecked: each name asked for below must belong to a text box, not to a
        // band, picture or chart. The thirteen names are those of the rows whose text is nullptr.
        return static_cast<TextBox*>(page_.find(QString::fromLatin1(name)));
    };
    QRLabel2 = box("QRLabel2");
    QRLabel3 = box("QRLabel3");
    QRLabel4 = box("QRLabel4");
    QRLabel5 = box("QRLabel5");
    QRLabel40 = box("QRLabel40");
    QRLabel42 = box("QRLabel42");
    QRLabel43 = box("QRLabel43");
    QRLabel8 = box("QRLabel8");
    QRLabel10 = box("QRLabel10");
    QRLabel12 = box("QRLabel12");
    QRLabel18 = box("QRLabel18");
    QRLabel6 = box("QRLabel6");
    QRLabel37 = box("QRLabel37");
}

TQuickReportImage::~TQuickReportImage() {
    if (QuickReportImage == this)
        QuickReportImage = nullptr;
    // Ends the print while page_ and printSystem_ still exist for it, then restores the cursor in
    // place of endPrint(). After a normal end run_ is already null and there is nothing to undo.
    if (run_) {
        run_.reset(); // waits for the print to end
        QGuiApplication::restoreOverrideCursor();
    }
}

// The charts are watched, not owned: the QPointers turn null when a chart is destroyed.
void TQuickReportImage::setSourceCharts(BarChart* hume, BarChart* watson) {
    Chart1_ = hume;
    Chart2_ = watson;
}

void TQuickReportImage::setPrintSystem(std::unique_ptr<PrintSystem> system) {
    printSystem_ = std::move(system);
}

void TQuickReportImage::Print() {
    // Checked before the charts are copied, since the print under way may still be drawing from
    // the chart boxes.
    if (run_)
        return;
    // Everything the page needs is made ready here: the chart boxes get their copies, which
    // only this report touches, and which nothing changes until the page is drawn.
    bool MoreData = true;
    QuickRepNeedData(this, MoreData);
    // A unique_ptr cannot be copied, so the run is given printSystem_ itself by reference, and the
    // drawing function reads page_ directly. Neither may change while the run lasts.
    run_ = std::make_unique<PrintRun>(
        printSystem_, ReportTitle, [this](QPainter& painter) { renderPage(painter, page_); }, this);
    // With `this` as context, a signal sent from the print's thread is handled in this object's
    // thread, where the on-screen charts may be touched. Waiting for pageDrawn keeps the second
    // copy from rewriting the chart boxes during the drawing.
    connect(run_.get(), &PrintRun::pageDrawn, this, [this] {
        bool MoreData = false;
        QuickRepNeedData(this, MoreData);
    });
    connect(run_.get(), &PrintRun::finished, this, &TQuickReportImage::endPrint);
    // Override cursors stack, so this one needs exactly one restore. It is set, and both signals
    // are connected, before start(), so that even a run that ends at once is heard and finds its
    // cursor to restore.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    run_->start();
}

// run_ is emptied first, so isPrinting() is already false while the message is shown and when
// printEnded() goes out; a new Print() is accepted from then on.
void TQuickReportImage::endPrint(PrintOutcome outcome, const QString& message) {
    // The run's thread has done its last act; the run goes once its signal has returned.
    run_.release()->deleteLater();
    QGuiApplication::restoreOverrideCursor();
    // A failed run brings its own message; other outcomes take theirs from printOutcomeMessage(),
    // where an empty text means nothing to show.
    const QString shown = outcome == PrintOutcome::Failed ? message : printOutcomeMessage(outcome);
    if (!shown.isEmpty())
        presentFailure(shown);
    Q_EMIT printEnded();
}

void TQuickReportImage::QuickRepNeedData(QObject*, bool&) {
    const std::pair<BarChart*, ChartBox*> copies[] = {{Chart1_.data(), QRChart1},
                                                      {Chart2_.data(), QRChart2}};
    for (const auto& [source, target] : copies) {
        // A box whose chart was never set or is gone keeps its former content; the other box is
        // still served.
        if (!source)
            continue;
        target->chart(); // made, on the first request, before the switch
        // Lives for one pass of the loop: the copy takes the paper colours along, and the source
        // has its own back before the next chart and before dataRequested() reaches its listeners.
        const PaperColours paper(*source);
        CopyChart(*source, *target);
    }
    Q_EMIT dataRequested();
}

// Source must not be the inner chart of Target, which is emptied before Source is read.
void CopyChart(const BarChart& Source, ChartBox& Target) {
    BarChart& inner = Target.chart();
    // Without this the series would pile up, as each print that draws its page copies twice: a
    // source with one series would leave two in the box after the first copy, counting the design
    // series, and three after the second.
    inner.removeAllSeries();
    inner.copySettingsFrom(Source);
    for (int i = 0; i < Source.seriesCount(); ++i)
        inner.addSeries(Source.series(i)->clone());
}
