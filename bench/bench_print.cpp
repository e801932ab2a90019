// Print timings of the real main window and report:
//   - creating the report object (what start-up pays for it);
//   - the page alone drawn by renderPage() into a PDF (QPdfWriter, 1200 dpi);
//   - "Imprimer": from the click on "&Oui" in the question to the print's end, that is
//     until the page has been handed to the print system and the answer is in;
//   - the longest time the GUI thread went without running its timers, from the click on
//     "Imprimer" to the print's end (the printer work runs on a thread of its own; the GUI
//     thread shows the question, copies the charts and takes the outcome).
// Each time is the median of 20 runs (after one unmeasured warm-up), --runs=N for another
// count; the longest stall is the longest over all runs, the warm-up (the first print,
// which loads the print support) included.
//
// Without --cups the pages go to PDF files of a print system of the bench's own, and no
// printer of the machine is ever used. With --cups they go to the default printer of the
// CUPS server that CUPS_SERVER names: bench/bench_print.py starts a private one with a
// cups-pdf printer and runs this with --cups (and, with --relay, behind a relay that holds
// back each of the server's replies). Other arguments are ignored.

#include "app/mainwindow.h"
#include "assessment/regional.h"
#include "desktop/failure.h"
#include "report/pagekit.h"
#include "report/report.h"

#include "../tests/support/fakeprintsystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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

constexpr int kDefaultRuns = 20;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <class Body> double medianMs(int runs, Body&& body) {
    body(); // warm-up
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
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

// The longest gap between two runs of a 1 ms timer of the GUI thread while watched: how long
// the thread went without handling its events.
class StallMeter : public QObject {
public:
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (watching_)
                longest_ = std::max(longest_, last_.nsecsElapsed() / 1e6);
            last_.start();
        });
        timer_.start(1);
    }
    void watch(bool on) {
        watching_ = on;
        last_.start();
    }
    double longestMs() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer last_;
    bool watching_ = false;
    double longest_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool cups = QApplication::arguments().contains(QStringLiteral("--cups"));
    int runs = kDefaultRuns;
    for (const QString& argument : QApplication::arguments())
        if (argument.startsWith(QStringLiteral("--runs=")))
            runs = std::max(1, argument.mid(7).toInt());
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

    const double create = medianMs(runs, [] { Report made; });

    report = std::make_unique<Report>();
    auto printers = std::make_shared<FakePrintSystem::State>();
    if (!cups)
        report->setPrintSystem(std::make_unique<FakePrintSystem>(printers));

    YesClicker yes;
    StallMeter stalls;
    std::vector<double> prints;
    for (int i = 0; i <= runs; ++i) {
        QEventLoop ended;
        QObject::connect(report.get(), &Report::printEnded, &ended, &QEventLoop::quit);
        stalls.watch(true);
        talviren::guarded([&] { window.printReport(); });
        if (report->isPrinting())
            ended.exec();
        stalls.watch(false);
        const double handedOver = yes.sinceYes();
        if (i > 0) // the first is the warm-up
            prints.push_back(handedOver);
    }
    if (!failures.isEmpty()) {
        std::fprintf(stderr, "printing failed: %s\n", qPrintable(failures.first()));
        return 1;
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    const double render = medianMs(runs, [&] {
        QPdfWriter writer(file);
        writer.setPageLayout(talviren::reportPageLayout());
        writer.setResolution(1200);
        QPainter painter(&writer);
        talviren::renderPage(painter, report->page());
    });

    std::printf("report object created          %8.3f ms (median of %d)\n", create, runs);
    std::printf("page rendered into a PDF       %8.3f ms (median of %d)\n", render, runs);
    std::printf("\"&Oui\" to page handed over     %8.3f ms (median of %d, %s)\n", median(prints),
                runs, cups ? "CUPS default printer" : "PDF print system of the bench");
    std::printf("longest GUI-thread stall       %8.3f ms (over %d prints)\n", stalls.longestMs(),
                runs + 1);
    return 0;
}
