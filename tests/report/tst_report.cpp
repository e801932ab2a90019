// The report object: the chart copy, the chart copy with its colour switch, and print()
// against a print system of the test's own: one page per print, each failure with its
// message and nothing printed, a stopped printer's queue taking the page, the printer work
// off the GUI thread with the pointer busy meanwhile, and a print asked for while one is
// produced.

#include "charts/barchart.h"
#include "charts/barseries.h"
#include "desktop/failure.h"
#include "desktop/ondemand.h"
#include "product/palette.h"
#include "report/pagekit.h"
#include "report/printsystem.h"
#include "report/report.h"

#include "../support/fakeprintsystem.h"
#include "../support/pdfreader.h"
#include "../support/recordedfailures.h"
#include "../support/reportboxes.h"
#include "../support/standinwindowsprinter.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace talviren;

namespace {

const QColor kScreenPanel(palette::kChartPanel);

std::unique_ptr<BarChart> screenChart(const QString& title) {
    auto chart = std::make_unique<BarChart>();
    ChartSettings s;
    s.panelColor = kScreenPanel;
    s.title.text = title;
    s.title.bandColor = QColor(palette::kChartTitleBand);
    s.bottomAxis.labelColor = QColor(palette::kChartAxisLabels);
    s.depthPercent = 12;
    chart->setSettings(s);
    auto series = std::make_unique<BarSeries>();
    BarSeriesSettings ss;
    ss.barWidthPercent = 80;
    ss.marks.arrowLength = 20;
    series->setSettings(ss);
    series->setMarkTextFunction([](const BarSeries&, int i) { return QString("mark %1").arg(i); });
    series->add(14, QStringLiteral("MAIGRE"), QColor(palette::kDryLeanMassBar));
    series->add(40, QStringLiteral("EAU"), QColor(palette::kWaterBar));
    series->add(16, QStringLiteral("GRASSE"), QColor(palette::kFatMassBar));
    chart->addSeries(std::move(series));
    chart->resize(201, 313);
    return chart;
}

struct Fixture {
    std::unique_ptr<BarChart> hume = screenChart(QStringLiteral("Formule de HUME"));
    std::unique_ptr<BarChart> watson = screenChart(QStringLiteral("Formule de WATSON"));
    Report report;
    std::shared_ptr<FakePrintSystem::State> printers = std::make_shared<FakePrintSystem::State>();
    QStringList failures;

    ReportContents contents;

    Fixture() {
        contents.texts[SheetRow::Surname] = QStringLiteral("DUPONT");
        contents.humeChart = hume.get();
        contents.watsonChart = watson.get();
        report.setContents(contents);
        report.setPrintSystem(std::make_unique<FakePrintSystem>(printers));
    }

    // print() as a handler runs it, then the print's end: a failure ends up in the
    // presenter.
    void print() {
        const RecordedFailures recorded;
        QSignalSpy ended(&report, &Report::printEnded);
        guarded([this] { report.print(contents); });
        QVERIFY(ended.wait(20000));
        failures << recorded.messages;
    }
};

// The box (in millimetres) around the pixels of `area` (millimetres) that are not white, on
// a page of `dpi`.
QRectF inkBox(const QImage& page, const QRectF& area, int dpi) {
    const double perMm = dpi / 25.4;
    const QRect pixels(QPoint(int(area.left() * perMm), int(area.top() * perMm)),
                       QPoint(int(area.right() * perMm), int(area.bottom() * perMm)));
    QRect ink;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (qMin(qMin(qRed(page.pixel(x, y)), qGreen(page.pixel(x, y))),
                     qBlue(page.pixel(x, y))) < 235)
                ink |= QRect(x, y, 1, 1);
    return QRectF(ink.left() / perMm, ink.top() / perMm, (ink.width()) / perMm,
                  ink.height() / perMm);
}

const QString kUnreachable =
    QStringLiteral("Le service d'impression ne répond pas. Rien n'a été imprimé");
const QString kStopped = QStringLiteral(
    "L'imprimante est arrêtée. La page sera imprimée dès qu'elle sera remise en marche");

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printSystemComesFromTheOnDemandModule() {
        // The module's root object makes the platform's print system (not called here: it
        // would ask the machine's own printers).
        QVERIFY(onDemand<PrintSystemFactory>());
    }

    void copyChartReplacesSeriesAndSettings();
    void chartCopyKeepsScreenColours();
    void screenChartsNeverChange();
    void printMakesOnePageAndCopiesTheChartsTwice();
    void failures_data();
    void failures();
    void printAskedWhilePrintingStartsNothing();
    void printersReadAfreshAtEachPrint();
    void printerWorkOffTheGuiThread();
    void pageOnAPrinterThatFillsNoGradient();
};

void TestReport::copyChartReplacesSeriesAndSettings() {
    Fixture f;
    BarChart& inner = reportChartBox(f.report, "humeChart")->chart();
    QCOMPARE(inner.objectName(), QStringLiteral("humeChartCopy"));
    QCOMPARE(inner.seriesCount(), 1); // the design series, with value marks
    QCOMPARE(inner.series(0)->settings().marks.style, MarkStyle::Value);
    QPointer<BarSeries> design = inner.series(0);

    copyChart(*f.hume, *reportChartBox(f.report, "humeChart"));
    QVERIFY(design.isNull()); // destroyed
    QCOMPARE(inner.settings(), f.hume->settings());
    QCOMPARE(inner.seriesCount(), 1);
    QVERIFY(inner.series(0) != f.hume->series(0));
    QVERIFY(inner.series(0)->hasSameContent(*f.hume->series(0)));
    QCOMPARE(inner.series(0)->markText(1), QStringLiteral("mark 1"));

    // A copy is independent of its source, and a second copy does not accumulate.
    f.hume->series(0)->clear();
    QCOMPARE(inner.series(0)->count(), 3);
    copyChart(*f.hume, *reportChartBox(f.report, "humeChart"));
    QCOMPARE(inner.seriesCount(), 1);
    QCOMPARE(inner.series(0)->count(), 0);
}

void TestReport::chartCopyKeepsScreenColours() {
    Fixture f;
    const ChartSettings before = f.hume->settings();
    f.report.copyCharts();
    QCOMPARE(f.hume->settings(), before);
    QCOMPARE(f.watson->panelColor(), kScreenPanel);
    QCOMPARE(f.watson->bottomAxisLabelColor(), QColor(palette::kChartAxisLabels));
    for (ChartBox* box :
         {reportChartBox(f.report, "humeChart"), reportChartBox(f.report, "watsonChart")}) {
        QCOMPARE(box->chart().panelColor(), QColor(palette::kPaperChartPanel));
        QCOMPARE(box->chart().bottomAxisLabelColor(), QColor(palette::kPaperChartAxisLabels));
        QCOMPARE(box->chart().settings().title.bandColor, QColor(palette::kChartTitleBand));
    }
    QCOMPARE(reportChartBox(f.report, "watsonChart")->chart().titleText(),
             QStringLiteral("Formule de WATSON"));
}

// The copies take the paper's colours and the charts on the screen never change, not even
// for a moment: neither announces a change of its settings or points, through a copy or a
// whole print (which copies twice).
void TestReport::screenChartsNeverChange() {
    Fixture f;
    QSignalSpy hume(f.hume.get(), &BarChart::contentChanged);
    QSignalSpy watson(f.watson.get(), &BarChart::contentChanged);
    f.report.copyCharts();
    f.print();
    QVERIFY(f.failures.isEmpty());
    QCOMPARE(hume.count(), 0);
    QCOMPARE(watson.count(), 0);
}

void TestReport::printMakesOnePageAndCopiesTheChartsTwice() {
    if (!pdf::available())
        QSKIP("poppler-utils not installed");
    Fixture f;
    QSignalSpy requests(&f.report, &Report::chartsCopied);
    f.print();
    QVERIFY(f.failures.isEmpty());
    QCOMPARE(requests.count(), 2);
    QCOMPARE(f.printers->jobs.size(), 1);
    QCOMPARE(f.printers->jobs[0].printer, QStringLiteral("PDF"));
    QCOMPARE(f.printers->jobs[0].documentName, QStringLiteral(" Aperçu avant impression"));
    QCOMPARE(pdf::info(f.printers->jobs[0].file).pages, 1);
    bool surname = false;
    for (const pdf::Word& w : pdf::words(f.printers->jobs[0].file))
        surname = surname || w.text == QStringLiteral("DUPONT");
    QVERIFY(surname);
    QVERIFY(!f.report.isPrinting());
}

void TestReport::failures_data() {
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<QString>("defaultPrinter");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<PrintAnswer>("submission");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("pages"); // PDF pages written (a refused one is written, not taken)

    const QStringList two = {"PDF", "Autre"};
    const PrintAnswer done = PrintAnswer::Done;
    QTest::newRow("no printer") << QStringList{} << "" << true << true << false << true << done
                                << "Aucune imprimante n'est installée" << 0;
    QTest::newRow("no default") << two << "" << true << true << false << true << done
                                << "Aucune imprimante par défaut sélectionnée" << 0;
    QTest::newRow("print server not answering")
        << two << "PDF" << false << true << false << true << done << kUnreachable << 0;
    QTest::newRow("unusable (rejecting, invalid)")
        << two << "PDF" << true << false << false << true << done
        << "Imprimante sélectionnée incorrecte" << 0;
    QTest::newRow("painting cannot begin") << two << "PDF" << true << true << false << false << done
                                           << "Imprimante sélectionnée incorrecte" << 0;
    QTest::newRow("job refused") << two << "PDF" << true << true << false << true
                                 << PrintAnswer::Refused << "Imprimante sélectionnée incorrecte"
                                 << 1;
    QTest::newRow("submission not answered") << two << "PDF" << true << true << false << true
                                             << PrintAnswer::Unreachable << kUnreachable << 1;
    // Not a failure: the page is in the queue, and the user is told where it waits.
    QTest::newRow("printer stopped, its queue taking jobs")
        << two << "PDF" << true << true << true << true << done << kStopped << 1;
}

void TestReport::failures() {
    QFETCH(QStringList, printers);
    QFETCH(QString, defaultPrinter);
    QFETCH(bool, reachable);
    QFETCH(bool, usable);
    QFETCH(bool, stopped);
    QFETCH(bool, opens);
    QFETCH(PrintAnswer, submission);
    QFETCH(QString, message);
    QFETCH(int, pages);
    Fixture f;
    FakePrintSystem::Settings& s = f.printers->settings;
    s.printers = printers;
    s.defaultPrinter = defaultPrinter;
    s.reachable = reachable;
    s.printerUsable = usable;
    s.printerStopped = stopped;
    s.deviceOpens = opens;
    s.submission = submission;
    const ChartSettings hume = f.hume->settings();
    const ChartSettings watson = f.watson->settings();
    f.print();
    QCOMPARE(f.failures, QStringList{message});
    QCOMPARE(f.hume->settings(), hume);
    QCOMPARE(f.watson->settings(), watson);
    int written = 0;
    for (const auto& job : f.printers->jobs)
        written += QFile::exists(job.file) ? 1 : 0;
    QCOMPARE(written, pages);
    QVERIFY(!f.report.isPrinting());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // The next print starts from scratch.
    f.failures.clear();
    f.printers->settings = FakePrintSystem::Settings{};
    f.print();
    QVERIFY(f.failures.isEmpty());
    QVERIFY(QFile::exists(f.printers->jobs.last().file));
}

// A print asked for while a page is produced (the print server holding its answer) does
// nothing: one job, two chart copies.
void TestReport::printAskedWhilePrintingStartsNothing() {
    Fixture f;
    QSignalSpy requests(&f.report, &Report::chartsCopied);
    QSignalSpy ended(&f.report, &Report::printEnded);
    f.printers->gate.hold();
    guarded([&f] { f.report.print(f.contents); });
    QTRY_VERIFY(f.printers->gate.waiting());
    guarded([&f] { f.report.print(f.contents); });
    QVERIFY(f.report.isPrinting());
    f.printers->gate.release();
    QVERIFY(ended.wait(20000));
    QCOMPARE(f.printers->gate.passed(), 1);
    QCOMPARE(f.printers->jobs.size(), 1);
    QCOMPARE(requests.count(), 2);
    QCOMPARE(ended.count(), 1);
}

void TestReport::printersReadAfreshAtEachPrint() {
    Fixture f;
    f.printers->settings.printers.clear();
    f.print();
    QCOMPARE(f.failures, QStringList{"Aucune imprimante n'est installée"});
    f.failures.clear();
    f.printers->settings.printers = {"PDF"}; // installed while the program runs
    f.print();
    QVERIFY(f.failures.isEmpty());
    QCOMPARE(f.printers->jobs.size(), 1);
}

// While the print server takes its time, print() has returned, the GUI thread goes on
// handling events, and the pointer shows the program busy; afterwards it is back.
void TestReport::printerWorkOffTheGuiThread() {
    Fixture f;
    QSignalSpy ended(&f.report, &Report::printEnded);
    f.printers->gate.hold();
    guarded([&f] { f.report.print(f.contents); });
    QVERIFY(f.report.isPrinting());
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QTRY_VERIFY(f.printers->gate.waiting());
    QVERIFY(f.printers->lastThread != QThread::currentThreadId());
    // A timer of the GUI thread fires while the print waits for the server.
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QTRY_VERIFY(fired);
    QVERIFY(f.printers->gate.waiting());
    QCOMPARE(ended.count(), 0);

    f.printers->gate.release();
    QVERIFY(ended.wait(20000));
    QVERIFY(f.failures.isEmpty());
    QCOMPARE(f.printers->jobs.size(), 1);
    QVERIFY(f.printers->lastThread != QThread::currentThreadId());
    QVERIFY(!f.report.isPrinting());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestReport::pageOnAPrinterThatFillsNoGradient() {
    // Qt's Windows print engine prints a gradient as a bitmap, and the box around them all,
    // texts included, once there are more than ten: on a stand-in of it at 300 dpi, no
    // gradient reaches the printer, and the header picture fills its box.
    Fixture f;
    f.report.copyCharts();
    constexpr int dpi = 300;
    StandInWindowsPrinter printer(QSize(2480, 3508), dpi);
    QPainter painter(&printer);
    renderPage(painter, f.report.page());
    painter.end();
    QCOMPARE(printer.gradientFills(), 0);
    // The picture's letters and their shadows span 21.9 to 442.1 of its 465 units across
    // and 8 to 80 of its 89 down; its box is 123 x 23.5 mm at 50.2, 14.2 mm. Looked for
    // right of the bands and above the title.
    const QRectF ink = inkBox(printer.image(), QRectF(24, 10.5, 176, 26.7), dpi);
    const QRectF expected(QPointF(56.0, 16.3), QPointF(167.1, 35.3));
    const auto near = [](double a, double b) { return std::abs(a - b) <= 0.5; };
    QVERIFY2(near(ink.left(), expected.left()) && near(ink.top(), expected.top()) &&
                 near(ink.right(), expected.right()) && near(ink.bottom(), expected.bottom()),
             qPrintable(QStringLiteral("the header picture's ink at %1, %2 to %3, %4 mm")
                            .arg(ink.left())
                            .arg(ink.top())
                            .arg(ink.right())
                            .arg(ink.bottom())));
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
