#pragma once
// TQuickReportImage: the one-page A4 report of the patient sheet, and the printer work.
// A report object, never a window of its own; one instance lives from start-up to the end
// of the program. Its page (report/pagekit.h) holds the fixed captions, the side bands,
// the header picture, thirteen value boxes that the print action fills from the sheet,
// and two chart boxes. Print() sends the page straight to the default printer: the data
// handler QuickRepNeedData runs before and after the page is drawn and copies the two
// on-screen charts into the chart boxes (CopyChart), in white with black bar captions.
// The printer work runs on a thread of its own (report/printrun.h), so the windows go on
// answering while the print server takes its time; the pointer shows the program busy
// meanwhile. Failures end the print with the message of the default error box
// (widgets/failure.h).

#include "report/pagekit.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace talviren {
class BarChart;
class PrintRun;
class PrintSystem;
enum class PrintOutcome;
} // namespace talviren

class TQuickReportImage : public QObject {
    Q_OBJECT
public:
    explicit TQuickReportImage(QObject* parent = nullptr);
    ~TQuickReportImage() override;

    // The print job's document name; it is not printed.
    const QString ReportTitle = QStringLiteral(" Aperçu avant impression");

    // The value boxes, filled by the print action before each print (design text "Nom").
    talviren::TextBox* QRLabel2;  // surname
    talviren::TextBox* QRLabel3;  // first name
    talviren::TextBox* QRLabel4;  // birth date
    talviren::TextBox* QRLabel5;  // examination date
    talviren::TextBox* QRLabel40; // sex
    talviren::TextBox* QRLabel42; // height
    talviren::TextBox* QRLabel43; // weight
    talviren::TextBox* QRLabel8;  // Hume water
    talviren::TextBox* QRLabel10; // Hume dry lean mass
    talviren::TextBox* QRLabel12; // Hume fat mass
    talviren::TextBox* QRLabel18; // Watson water
    talviren::TextBox* QRLabel6;  // Watson dry lean mass
    talviren::TextBox* QRLabel37; // Watson fat mass
    // The chart boxes, with their inner charts QRDBChart1 and QRDBChart2.
    talviren::ChartBox* QRChart1;
    talviren::ChartBox* QRChart2;

    // DetailBand1 and its elements, in drawing order.
    const talviren::Page& page() const { return page_; }

    // The on-screen charts the data handler copies: the Hume chart into QRChart1, the
    // Watson chart into QRChart2.
    void setSourceCharts(talviren::BarChart* hume, talviren::BarChart* watson);
    // Where pages go; the platform's printers unless another is set.
    void setPrintSystem(std::unique_ptr<talviren::PrintSystem> system);

    // Starts producing the page for the default printer and returns at once: the charts
    // are copied here, the printer work goes on on the print's own thread. When it is over,
    // a failure (no printer, no default printer, a default printer that cannot take the
    // page, a print server that does not answer) or a stopped printer is shown in the
    // default error box, then printEnded() is emitted. A Print() arriving meanwhile does
    // nothing. The value boxes and the print system are left alone while printing.
    void Print();
    bool isPrinting() const { return run_ != nullptr; }

    // The data handler: copies both on-screen charts into the chart boxes, each with a
    // white panel and black bar captions, which the on-screen chart gets back at once.
    // MoreData is left as it is.
    void QuickRepNeedData(QObject* Sender, bool& MoreData);

Q_SIGNALS:
    // A data request has been answered.
    void dataRequested();
    // A print is over: its page handed over, or its failure shown and answered.
    void printEnded();

private:
    void endPrint(talviren::PrintOutcome outcome, const QString& message);

    talviren::Page page_;
    QPointer<talviren::BarChart> Chart1_;
    QPointer<talviren::BarChart> Chart2_;
    std::unique_ptr<talviren::PrintSystem> printSystem_;
    // The print under way; last, so that it ends before what it reads goes away.
    std::unique_ptr<talviren::PrintRun> run_;
};

// Empties the inner chart of Target (every series removed and destroyed, one after the
// other), copies every chart setting of Source into it, then gives it a copy of each
// series of Source, with its settings, its points and its mark text.
void CopyChart(const talviren::BarChart& Source, talviren::ChartBox& Target);

extern TQuickReportImage* QuickReportImage;
