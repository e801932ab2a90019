// Print timings of the real main window and report:
//   - creating the report object (what start-up pays for it);
//   - the page alone drawn by renderPage() into a PDF (QPdfWriter, 1200 dpi);
//   - "Imprimer": from the click on "&Oui" in the question to the handler's return, that
//     is until the page has been handed to the print system.
// Each figure is the median of 20 runs (after one unmeasured warm-up).
//
// Without --cups the pages go to PDF files of a print system of the bench's own, and no
// printer of the machine is ever used. With --cups they go to the default printer of the
// CUPS server that CUPS_SERVER names: bench/bench_print.py starts a private one with a
// cups-pdf printer and runs this with --cups. Other arguments are ignored.

#include "app/mainwindow.h"
#include "assessment/regional.h"
#include "desktop/failure.h"
#include "report/pagekit.h"
#include "report/report.h"

#include "../tests/support/fakeprintsystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using talviren::MainWindow;
using talviren::Report;

namespace {

constexpr int kRuns = 20;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <class Body> double medianMs(Body&& body) {
    body(); // warm-up
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        body();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

// Answers the print question with "&Oui" and notes when it did.
class YesClicker : public QObject {
public:
    YesClicker() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == QStringLiteral("&Oui")) {
                    clicked_.start();
                    b->click();
                    return;
                }
            }
        });
        timer_.start(1);
    }
    // Milliseconds since "&Oui" was clicked.
    double sinceYes() const { return clicked_.nsecsElapsed() / 1e6; }

private:
    QTimer timer_;
    QElapsedTimer clicked_;
};

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool cups = QApplication::arguments().contains(QStringLiteral("--cups"));
    QStringList failures;
    talviren::setFailurePresenter([&failures](const QString& m) { failures << m; });

    // The report is made after the window, as at start-up; "Imprimer" reaches it.
    std::unique_ptr<Report> report;
    MainWindow::Peers peers;
    peers.isPrinting = [&report] { return report && report->isPrinting(); };
    peers.print = [&report](const talviren::ReportContents& contents) {
        if (report)
            report->print(contents);
    };
    MainWindow window(MainWindow::Context{[] { return QDate::currentDate(); },
                                          talviren::RegionalSettings::french()},
                      std::move(peers));
    window.show();
    QCoreApplication::processEvents();

    const double create = medianMs([] { Report made; });

    report = std::make_unique<Report>();
    auto printers = std::make_shared<FakePrintSystem::State>();
    if (!cups)
        report->setPrintSystem(std::make_unique<FakePrintSystem>(printers));

    YesClicker yes;
    double handedOver = 0;
    std::vector<double> prints;
    for (int i = 0; i <= kRuns; ++i) {
        talviren::guarded([&] { window.printReport(); });
        handedOver = yes.sinceYes();
        if (i > 0) // the first is the warm-up
            prints.push_back(handedOver);
    }
    if (!failures.isEmpty()) {
        std::fprintf(stderr, "printing failed: %s\n", qPrintable(failures.first()));
        return 1;
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    const double render = medianMs([&] {
        QPdfWriter writer(file);
        writer.setPageLayout(talviren::reportPageLayout());
        writer.setResolution(1200);
        QPainter painter(&writer);
        talviren::renderPage(painter, report->page());
    });

    std::printf("report object created          %8.3f ms (median of %d)\n", create, kRuns);
    std::printf("page rendered into a PDF       %8.3f ms (median of %d)\n", render, kRuns);
    std::printf("\"&Oui\" to page handed over     %8.3f ms (median of %d, %s)\n", median(prints),
                kRuns, cups ? "CUPS default printer" : "PDF print system of the bench");
    return 0;
}
