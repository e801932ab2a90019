#pragma once
// Report: the one-page A4 report of the patient sheet, and the printer work. A report
// object, never a window of its own; one instance lives from start-up to the end of the
// program. Its page (report/pagekit.h) holds the fixed captions, the side bands, the
// header picture, for each row of the sheet (product/sheet.h) its caption, a value box
// that shows the row's text handed to each print (ReportContents) and its unit, and the
// chart boxes. print() sends the page straight to the default printer: copyCharts() runs
// before and after the page is drawn and copies the two on-screen charts into the chart
// boxes (copyChart()); the copies, not the charts on the screen, are given the paper's
// white panel and black bar captions.
// The printer work runs on a thread of its own (report/printrun.h), so the windows go on
// answering while the print server takes its time; the pointer shows the program busy
// meanwhile. Failures end the print with the message of the default error box
// (desktop/failure.h).

#include "product/sheet.h"
#include "report/pagekit.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

namespace talviren {

class BarChart;
class PrintRun;
class PrintSystem;
enum class PrintOutcome;

// What one print shows: the text of each row of the sheet, as its field holds it (a date's
// masked text, "  /  /    " when empty), and the on-screen result charts, which the report
// copies while the page is produced (a chart left null is not copied).
struct ReportContents {
    SheetTexts texts;
    BarChart* humeChart = nullptr;
    BarChart* watsonChart = nullptr;
};

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    // The print job's document name; it is not printed.
    static QString documentName();

    // The page, its elements in drawing order. Each value box is named after the row it
    // shows ("surname", "humeWater", ...; its caption and unit boxes add "Caption" and
    // "Unit") and holds the placeholder "Nom" until the first contents arrive; the chart
    // boxes are "humeChart" and "watsonChart".
    const Page& page() const { return page_; }

    // Where pages go; the platform's printers unless another is set.
    void setPrintSystem(std::unique_ptr<PrintSystem> system);

    // Writes the contents' texts into the value boxes and keeps its charts for copyCharts().
    void setContents(const ReportContents& contents);

    // Takes the contents (setContents()), copies the charts and starts producing the page
    // for the default printer, then returns at once: the printer work goes on on the print's
    // own thread. When it is over, a failure (no printer, no default printer, a default
    // printer that cannot take the page, a print server that does not answer) or a stopped
    // printer holding the page is shown in the default error box, then printEnded() is
    // emitted. A print() arriving meanwhile does nothing. The value boxes and the print
    // system are left alone while printing.
    void print(const ReportContents& contents);
    bool isPrinting() const { return run_ != nullptr; }

    // Copies both charts of the contents into the chart boxes, then gives the copies a white
    // panel and black bar captions. The on-screen charts are only read.
    void copyCharts();

Q_SIGNALS:
    // Both charts have been copied.
    void chartsCopied();
    // A print is over: its page handed over, or its failure shown and answered.
    void printEnded();

private:
    void addRow(const SheetRowInfo& row);
    void addChartBoxes();
    void endPrint(PrintOutcome outcome, const QString& message);

    Page page_;
    std::vector<std::pair<TextBox*, SheetRow>> valueBoxes_;
    ChartBox* humeChartBox_ = nullptr;
    ChartBox* watsonChartBox_ = nullptr;
    QPointer<BarChart> humeChart_;
    QPointer<BarChart> watsonChart_;
    std::unique_ptr<PrintSystem> printSystem_;
    // The print under way; last, so that it ends before what it reads goes away.
    std::unique_ptr<PrintRun> run_;
};

// Empties the inner chart of target (every series removed and destroyed, one after the
// other), copies every chart setting of source into it, then gives it a copy of each series
// of source, with its settings, its points and its mark text.
void copyChart(const BarChart& source, ChartBox& target);

} // namespace talviren
