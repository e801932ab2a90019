// The report object: the chart copy, the chart copy with its colour switch, and print()
// against a print system of the test's own: one page per print, each failure with its
// message and nothing printed, and a print asked for while one is produced.

#include "charts/barchart.h"
#include "charts/barseries.h"
#include "desktop/failure.h"
#include "desktop/ondemand.h"
#include "report/printsystem.h"
#include "report/report.h"

#include "../support/fakeprintsystem.h"
#include "../support/pdfreader.h"
#include "../support/recordedfailures.h"
#include "../support/reportboxes.h"

#include <QSignalSpy>
#include <QTest>

using namespace talviren;

namespace {

const QColor kScreenPanel(77, 77, 57);

std::unique_ptr<BarChart> screenChart(const QString& title) {
    auto chart = std::make_unique<BarChart>();
    ChartSettings s;
    s.panelColor = kScreenPanel;
    s.title.text = title;
    s.title.bandColor = kScreenPanel;
    s.bottomAxis.labelColor = Qt::white;
    s.depthPercent = 12;
    chart->setSettings(s);
    auto series = std::make_unique<BarSeries>();
    BarSeriesSettings ss;
    ss.barWidthPercent = 80;
    ss.marks.arrowLength = 20;
    series->setSettings(ss);
    series->setMarkTextFunction([](const BarSeries&, int i) { return QString("mark %1").arg(i); });
    series->add(14, QStringLiteral("MAIGRE"), QColor(255, 128, 0));
    series->add(40, QStringLiteral("EAU"), QColor(255, 128, 128));
    series->add(16, QStringLiteral("GRASSE"), QColor(168, 0, 0));
    chart->addSeries(std::move(series));
    chart->resize(201, 313);
    return chart;
}

// Records every event delivered anywhere while a watched chart shows paper colours.
class PaperColourWatch : public QObject {
public:
    explicit PaperColourWatch(const QList<BarChart*>& charts) : charts_(charts) {
        qApp->installEventFilter(this);
    }
    ~PaperColourWatch() override { qApp->removeEventFilter(this); }
    int eventsWhileWhite = 0;
    int paintsOfCharts = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        for (BarChart* chart : charts_) {
            if (chart->panelColor() != kScreenPanel ||
                chart->bottomAxisLabelColor() != QColor(Qt::white))
                ++eventsWhileWhite;
            if (watched == chart && event->type() == QEvent::Paint)
                ++paintsOfCharts;
        }
        return false;
    }

private:
    QList<BarChart*> charts_;
};

struct Fixture {
    std::unique_ptr<BarChart> hume = screenChart(QStringLiteral("Formule de HUME"));
    std::unique_ptr<BarChart> watson = screenChart(QStringLiteral("Formule de WATSON"));
    Report report;
    std::shared_ptr<FakePrintSystem::State> printers = std::make_shared<FakePrintSystem::State>();
    QStringList failures;

    ReportContents contents;

    Fixture() {
        contents.surname = QStringLiteral("DUPONT");
        contents.humeChart = hume.get();
        contents.watsonChart = watson.get();
        report.setContents(contents);
        report.setPrintSystem(std::make_unique<FakePrintSystem>(printers));
    }

    // print() as a handler runs it: a failure ends up in the presenter.
    void print() {
        const RecordedFailures recorded;
        guarded([this] { report.print(contents); });
        failures << recorded.messages;
    }
};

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
    void chartsNeverShownInPaperColours();
    void printMakesOnePageAndCopiesTheChartsTwice();
    void failures_data();
    void failures();
    void printAskedWhilePrintingStartsNothing();
    void printersReadAfreshAtEachPrint();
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
    QCOMPARE(f.watson->bottomAxisLabelColor(), QColor(Qt::white));
    for (ChartBox* box :
         {reportChartBox(f.report, "humeChart"), reportChartBox(f.report, "watsonChart")}) {
        QCOMPARE(box->chart().panelColor(), QColor(Qt::white));
        QCOMPARE(box->chart().bottomAxisLabelColor(), QColor(Qt::black));
        QCOMPARE(box->chart().settings().title.bandColor, kScreenPanel); // shows on white
    }
    QCOMPARE(reportChartBox(f.report, "watsonChart")->chart().titleText(),
             QStringLiteral("Formule de WATSON"));
}

// The charts are visible and repaint during a print, yet no event is handled while one of
// them has its paper colours.
void TestReport::chartsNeverShownInPaperColours() {
    Fixture f;
    f.hume->show();
    f.watson->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.hume.get()));
    PaperColourWatch watch({f.hume.get(), f.watson.get()});
    f.print();
    QVERIFY(f.failures.isEmpty());
    QCOMPARE(watch.eventsWhileWhite, 0);
    QVERIFY(watch.paintsOfCharts > 0); // the repaints asked for by the switch came after it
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
    QTest::addColumn<bool>("usable");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("pages"); // PDF pages written (a refused one is written, not taken)

    const QStringList two = {"PDF", "Autre"};
    QTest::newRow("no printer") << QStringList{} << "" << true << true << true
                                << "Aucune imprimante n'est installée" << 0;
    QTest::newRow("no default") << two << "" << true << true << true
                                << "Aucune imprimante par défaut sélectionnée" << 0;
    QTest::newRow("unusable (stopped, rejecting, invalid)")
        << two << "PDF" << false << true << true << "Imprimante sélectionnée incorrecte" << 0;
    QTest::newRow("painting cannot begin")
        << two << "PDF" << true << false << true << "Imprimante sélectionnée incorrecte" << 0;
    QTest::newRow("job refused") << two << "PDF" << true << true << false
                                 << "Imprimante sélectionnée incorrecte" << 1;
}

void TestReport::failures() {
    QFETCH(QStringList, printers);
    QFETCH(QString, defaultPrinter);
    QFETCH(bool, usable);
    QFETCH(bool, opens);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    QFETCH(int, pages);
    Fixture f;
    f.printers->settings = {printers, defaultPrinter, usable, opens, accepted};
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

    // The next print starts from scratch.
    f.failures.clear();
    f.printers->settings = FakePrintSystem::Settings{};
    f.print();
    QVERIFY(f.failures.isEmpty());
    QVERIFY(QFile::exists(f.printers->jobs.last().file));
}

// A print asked for while a page is produced (the events let through meanwhile) does
// nothing: one job, two chart copies.
void TestReport::printAskedWhilePrintingStartsNothing() {
    Fixture f;
    QSignalSpy requests(&f.report, &Report::chartsCopied);
    bool asked = false;
    f.printers->onOpen = [&] {
        if (asked)
            return;
        asked = true;
        QMetaObject::invokeMethod(
            &f.report, [&f] { guarded([&f] { f.report.print(f.contents); }); },
            Qt::QueuedConnection);
    };
    f.print();
    QVERIFY(asked);
    QCoreApplication::processEvents();
    QCOMPARE(f.printers->jobs.size(), 1);
    QCOMPARE(requests.count(), 2);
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

QTEST_MAIN(TestReport)
#include "tst_report.moc"
