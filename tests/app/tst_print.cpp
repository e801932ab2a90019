// "Imprimer" on the main window: the question, the thirteen texts copied in order, the
// page as printed (to a print system of the test's own, writing PDF files), a page after
// "Nouveau", the failures in the default error box with the window unchanged, and a
// second click while a page is produced.

#include "app/mainwindow.h"
#include "assessment/patientsheet.h"
#include "assessment/regional.h"
#include "charts/barchart.h"
#include "desktop/failure.h"
#include "report/report.h"
#include "widgets/flatcombobox.h"
#include "widgets/flatedit.h"
#include "widgets/flatmaskedit.h"
#include "widgets/flatspinedit.h"
#include "widgets/imagebutton.h"

#include "../support/fakeprintsystem.h"
#include "../support/modalwatcher.h"
#include "../support/pdfreader.h"
#include "../support/recordedfailures.h"
#include "../support/reportboxes.h"

#include <QTest>

#include <memory>

using namespace talviren;

namespace {

const QString kQuestion = QStringLiteral("Imprimer le contenu de la fiche en cours ?         ");

// The words printed at a box's top, left to right, as one text.
QString printedAt(const QList<pdf::Word>& words, double left, double top, double right) {
    QStringList seen;
    for (const pdf::Word& w : words)
        if (std::abs(w.box.top() - top) < 1 && w.box.left() > left - 0.5 &&
            w.box.right() < right + 0.5)
            seen << w.text;
    return seen.join(QLatin1Char(' '));
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Report> report;
    std::shared_ptr<FakePrintSystem::State> printers;

    // Clicks "Imprimer" and answers the question with the given button.
    QList<SeenBox> print(const QString& answer) {
        ModalWatcher watcher(ModalWatcher::clickButton(answer));
        guarded([this] { window->printReport(); });
        return watcher.seen;
    }

private Q_SLOTS:
    void init() {
        report = std::make_unique<Report>();
        MainWindow::Peers peers;
        peers.isPrinting = [this] { return report->isPrinting(); };
        peers.print = [this](const ReportContents& contents) { report->print(contents); };
        window = std::make_unique<MainWindow>(
            MainWindow::Context{[] { return QDate(2025, 6, 15); }, RegionalSettings::french()},
            std::move(peers));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        printers = std::make_shared<FakePrintSystem::State>();
        report->setPrintSystem(std::make_unique<FakePrintSystem>(printers));
    }
    void cleanup() {
        window.reset();
        report.reset();
    }

    void answerNonPrintsNothing() {
        const QList<SeenBox> seen = print(QStringLiteral("&Non"));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].title, QStringLiteral("Confirmation"));
        QCOMPARE(seen[0].text, kQuestion);
        QCOMPARE(seen[0].icon, QMessageBox::Question);
        QCOMPARE(seen[0].defaultButton, QStringLiteral("&Oui"));
        QVERIFY(printers->jobs.isEmpty());
        QCOMPARE(reportTextBox(*report, "surname")->caption(),
                 QStringLiteral("Nom")); // nothing copied
    }

    void printsTheSheetAsShown() {
        if (!pdf::available())
            QSKIP("poppler-utils not installed");
        RecordedFailures failures;
        QCOMPARE(print(QStringLiteral("&Oui")).size(), 1);
        QVERIFY(failures.messages.isEmpty());
        QCOMPARE(printers->jobs.size(), 1);
        QCOMPARE(printers->jobs[0].documentName, QStringLiteral(" Aperçu avant impression"));

        const PatientSheet& s = window->sheet();
        const std::pair<TextBox*, QString> copies[] = {
            {reportTextBox(*report, "surname"), s.surnameField()->text()},
            {reportTextBox(*report, "firstName"), s.firstNameField()->text()},
            {reportTextBox(*report, "birthDate"), s.birthDateField()->value()},
            {reportTextBox(*report, "examinationDate"), s.examinationDateField()->value()},
            {reportTextBox(*report, "sex"), s.sexField()->currentText()},
            {reportTextBox(*report, "height"), s.heightField()->text()},
            {reportTextBox(*report, "weight"), s.weightField()->text()},
            {reportTextBox(*report, "humeWater"), s.humeWaterField()->text()},
            {reportTextBox(*report, "humeLeanMass"), s.humeLeanMassField()->text()},
            {reportTextBox(*report, "humeFatMass"), s.humeFatMassField()->text()},
            {reportTextBox(*report, "watsonWater"), s.watsonWaterField()->text()},
            {reportTextBox(*report, "watsonLeanMass"), s.watsonLeanMassField()->text()},
            {reportTextBox(*report, "watsonFatMass"), s.watsonFatMassField()->text()}};
        for (const auto& [box, text] : copies)
            QCOMPARE(box->caption(), text);
        QCOMPARE(reportTextBox(*report, "birthDate")->caption(), QStringLiteral("03/05/1963"));
        QCOMPARE(reportTextBox(*report, "sex")->caption(), QStringLiteral("Masculin"));

        const QList<pdf::Word> words = pdf::words(printers->jobs[0].file);
        QCOMPARE(printedAt(words, 124.3, 54.2, 177.5), QStringLiteral("COMPOSITION"));
        QCOMPARE(printedAt(words, 124.3, 73.2, 177.5), s.examinationDateField()->value());
        QCOMPARE(printedAt(words, 130.7, 185.4, 169.0), QStringLiteral("170"));
        QCOMPARE(printedAt(words, 141.2, 204.5, 169.0), s.humeWaterField()->text());
        QCOMPARE(s.humeWaterField()->text(), QStringLiteral("39,875636"));
        // The charts print their percent marks.
        int marks = 0;
        for (const pdf::Word& w : words)
            marks += w.text == QStringLiteral("%") && w.box.top() > 84.9 && w.box.top() < 184.6;
        QCOMPARE(marks, 6);
        // The screen charts are back in their colours.
        QCOMPARE(window->humeChart()->panelColor(), QColor(77, 77, 57));
        QCOMPARE(window->watsonChart()->bottomAxisLabelColor(), QColor(Qt::white));
    }

    void afterNouveau() {
        if (!pdf::available())
            QSKIP("poppler-utils not installed");
        window->newSheet();
        print(QStringLiteral("&Oui"));
        QCOMPARE(printers->jobs.size(), 1);
        const QList<pdf::Word> words = pdf::words(printers->jobs[0].file);
        QCOMPARE(printedAt(words, 124.3, 54.2, 177.5), QString()); // surname
        QCOMPARE(printedAt(words, 124.3, 60.5, 177.5), QString()); // first name
        QCOMPARE(printedAt(words, 124.3, 66.9, 177.5), QStringLiteral("/ /"));
        QCOMPARE(printedAt(words, 130.7, 185.4, 169.0), QStringLiteral("150"));
        QCOMPARE(printedAt(words, 130.7, 191.8, 169.0), QStringLiteral("50"));
        for (double top : {204.5, 210.8, 217.2, 229.9, 236.2, 242.6})
            QCOMPARE(printedAt(words, 141.2, top, 169.0), QString());
        // "Nom" prints once: the caption, never as a value.
        int nom = 0;
        for (const pdf::Word& w : words)
            nom += w.text == QStringLiteral("Nom");
        QCOMPARE(nom, 1);
        int hundred = 0;
        for (const pdf::Word& w : words)
            hundred += w.text == QStringLiteral("100");
        QCOMPARE(hundred, 6); // three zero bars per chart, each "100 %"
    }

    // Two prints in a row without a change in between give the same page.
    void twoPrintsInARow() {
        if (!pdf::available())
            QSKIP("poppler-utils not installed");
        print(QStringLiteral("&Oui"));
        print(QStringLiteral("&Oui"));
        QCOMPARE(printers->jobs.size(), 2);
        const QList<pdf::Word> one = pdf::words(printers->jobs[0].file);
        const QList<pdf::Word> two = pdf::words(printers->jobs[1].file);
        QVERIFY(one.size() > 40);
        QCOMPARE(one.size(), two.size());
        for (qsizetype i = 0; i < one.size(); ++i) {
            QCOMPARE(one[i].text, two[i].text);
            QCOMPARE(one[i].box, two[i].box);
        }
        QCOMPARE(pdf::image(printers->jobs[0].file, 100), pdf::image(printers->jobs[1].file, 100));
    }

    void failuresLeaveTheWindowAsItWas_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("defaultPrinter");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer")
            << QStringList{} << "" << true << "Aucune imprimante n'est installée";
        QTest::newRow("no default")
            << QStringList{"PDF"} << "" << true << "Aucune imprimante par défaut sélectionnée";
        QTest::newRow("unusable") << QStringList{"PDF"} << "PDF" << false
                                  << "Imprimante sélectionnée incorrecte";
    }

    void failuresLeaveTheWindowAsItWas() {
        QFETCH(QStringList, installed);
        QFETCH(QString, defaultPrinter);
        QFETCH(bool, usable);
        QFETCH(QString, message);
        printers->settings.printers = installed;
        printers->settings.defaultPrinter = defaultPrinter;
        printers->settings.printerUsable = usable;
        const QString water = window->sheet().humeWaterField()->text();
        const QString chart = window->humeChart()->pointsDescription();
        RecordedFailures failures;
        print(QStringLiteral("&Oui"));
        QCOMPARE(failures.messages, QStringList{message});
        QCOMPARE(window->sheet().humeWaterField()->text(), water);
        QCOMPARE(window->humeChart()->pointsDescription(), chart);
        QCOMPARE(window->humeChart()->panelColor(), QColor(77, 77, 57));
        QCOMPARE(window->humeChart()->bottomAxisLabelColor(), QColor(Qt::white));
        QCOMPARE(reportTextBox(*report, "surname")->caption(), QStringLiteral("COMPOSITION"));
    }

    // A click on "Imprimer" while the page is produced asks nothing and prints nothing.
    void secondClickWhilePrinting() {
        printers->onOpen = [this] {
            QMetaObject::invokeMethod(window->printButton(), "click", Qt::QueuedConnection);
        };
        const QList<SeenBox> seen = print(QStringLiteral("&Oui"));
        QCoreApplication::processEvents();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(printers->jobs.size(), 1);
        QVERIFY(!report->isPrinting());
    }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
