// "Imprimer" on the main window: the question, the sheet's texts copied in order, the
// page as printed (to a print system of the test's own, writing PDF files), a page after
// "Nouveau", the failures in the default error box with the window unchanged, a second
// click while a page is produced, the window answering while the print server takes its
// time, a close during a print waiting for the print's end, and the window taking no
// input once the quit question has been answered "&Oui" during a print.

#include "app/mainwindow.h"
#include "assessment/patientsheet.h"
#include "assessment/regional.h"
#include "charts/barchart.h"
#include "desktop/failure.h"
#include "product/palette.h"
#include "report/report.h"
#include "widgets/flatcombobox.h"
#include "widgets/flatedit.h"
#include "widgets/flatmaskedit.h"
#include "widgets/flatspinedit.h"
#include "widgets/imagebutton.h"

#include <QLabel>
#include <QWindow>

#include "../support/fakeprintsystem.h"
#include "../support/modalwatcher.h"
#include "../support/pdfreader.h"
#include "../support/recordedfailures.h"
#include "../support/reportboxes.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace talviren;

namespace {

const QString kQuestion = QStringLiteral("Imprimer le contenu de la fiche en cours ?         ");
const QString kUnreachable =
    QStringLiteral("Le service d'impression ne répond pas. Rien n'a été imprimé");
const QString kStopped = QStringLiteral(
    "L'imprimante est arrêtée. La page sera imprimée dès qu'elle sera remise en marche");

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// Counts the key presses and mouse presses that reach a native window, from the moment it
// is made: the sign that input sent to it has been handled.
class InputArrivals : public QObject {
public:
    explicit InputArrivals(QWindow* window) : window_(window) { qApp->installEventFilter(this); }
    int keys = 0;
    int presses = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            keys += event->type() == QEvent::KeyPress;
            presses += event->type() == QEvent::MouseButtonPress;
        }
        return false;
    }

private:
    QWindow* window_;
};

const QString kClosingNotice =
    QStringLiteral("Impression en cours : le programme se fermera dès que la page sera transmise.");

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

    // Clicks "Imprimer" and answers the question with the given button; returns once the
    // print has ended, or at once when the print server is held.
    QList<SeenBox> print(const QString& answer) {
        ModalWatcher watcher(ModalWatcher::clickButton(answer));
        QSignalSpy ended(report.get(), &Report::printEnded);
        guarded([this] { window->printReport(); });
        if (!held && report->isPrinting())
            ended.wait(20000);
        return watcher.seen;
    }
    bool held = false; // the print server holds its answers
    void holdPrintServer() {
        held = true;
        printers->gate.hold();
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
        connect(report.get(), &Report::printEnded, window.get(), &MainWindow::printEnded);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        printers = std::make_shared<FakePrintSystem::State>();
        report->setPrintSystem(std::make_unique<FakePrintSystem>(printers));
    }
    void cleanup() {
        printers->gate.release();
        held = false;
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
        QCOMPARE(window->humeChart()->panelColor(), QColor(palette::kChartPanel));
        QCOMPARE(window->watsonChart()->bottomAxisLabelColor(), QColor(palette::kChartAxisLabels));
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
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("jobs");
        QTest::newRow("no printer") << QStringList{} << "" << true << true << false
                                    << "Aucune imprimante n'est installée" << 0;
        QTest::newRow("no default") << QStringList{"PDF"} << "" << true << true << false
                                    << "Aucune imprimante par défaut sélectionnée" << 0;
        QTest::newRow("print server not answering")
            << QStringList{} << "" << false << true << false << kUnreachable << 0;
        QTest::newRow("unusable") << QStringList{"PDF"} << "PDF" << true << false << false
                                  << "Imprimante sélectionnée incorrecte" << 0;
        QTest::newRow("printer stopped, the page queued")
            << QStringList{"PDF"} << "PDF" << true << true << true << kStopped << 1;
    }

    void failuresLeaveTheWindowAsItWas() {
        QFETCH(QStringList, installed);
        QFETCH(QString, defaultPrinter);
        QFETCH(bool, reachable);
        QFETCH(bool, usable);
        QFETCH(bool, stopped);
        QFETCH(QString, message);
        QFETCH(int, jobs);
        printers->settings.printers = installed;
        printers->settings.defaultPrinter = defaultPrinter;
        printers->settings.reachable = reachable;
        printers->settings.printerUsable = usable;
        printers->settings.printerStopped = stopped;
        const QString water = window->sheet().humeWaterField()->text();
        const QString chart = window->humeChart()->pointsDescription();
        RecordedFailures failures;
        print(QStringLiteral("&Oui"));
        QCOMPARE(failures.messages, QStringList{message});
        QCOMPARE(printers->jobs.size(), jobs);
        QCOMPARE(window->sheet().humeWaterField()->text(), water);
        QCOMPARE(window->humeChart()->pointsDescription(), chart);
        QCOMPARE(window->humeChart()->panelColor(), QColor(palette::kChartPanel));
        QCOMPARE(window->humeChart()->bottomAxisLabelColor(), QColor(palette::kChartAxisLabels));
        QCOMPARE(reportTextBox(*report, "surname")->caption(), QStringLiteral("COMPOSITION"));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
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

    // While the print server holds its answer, the window repaints, shows the busy pointer
    // and takes clicks; a second "Imprimer" asks nothing and prints nothing.
    void windowAnswersWhilePrinting() {
        RecordedFailures failures;
        holdPrintServer();
        QSignalSpy ended(report.get(), &Report::printEnded);
        QCOMPARE(print(QStringLiteral("&Oui")).size(), 1); // returns with the print under way
        QVERIFY(report->isPrinting());
        QTRY_VERIFY(printers->gate.waiting());

        const PaintCounter paints(window.get());
        window->update();
        QTRY_VERIFY(paints.count > 0);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        {
            ModalWatcher watcher(ModalWatcher::clickButton(QStringLiteral("&Oui")));
            QTest::mouseClick(window->printButton(), Qt::LeftButton); // handled once it returns
            QVERIFY(watcher.seen.isEmpty());
        }
        QCOMPARE(ended.count(), 0);

        printers->gate.release();
        QVERIFY(ended.wait(20000));
        QVERIFY(failures.messages.isEmpty());
        QCOMPARE(printers->gate.passed(), 1);
        QCOMPARE(printers->jobs.size(), 1);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // A close asked for during a print takes effect once the print has ended and its
    // failure, if any, has been shown: the window stays until then.
    void closeWaitsForThePrint_data() {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("jobs");
        QTest::newRow("printed") << true << QString() << 1;
        QTest::newRow("print server not answering") << false << kUnreachable << 0;
    }

    void closeWaitsForThePrint() {
        QFETCH(bool, reachable);
        QFETCH(QString, message);
        QFETCH(int, jobs);
        printers->settings.reachable = reachable;
        QStringList shown;
        bool visibleWhenShown = false;
        const FailurePresenter previous = setFailurePresenter([&](const QString& m) {
            shown << m;
            visibleWhenShown = window->isVisible();
        });
        holdPrintServer();
        QSignalSpy ended(report.get(), &Report::printEnded);
        print(QStringLiteral("&Oui"));
        QTRY_VERIFY(printers->gate.waiting());

        QVERIFY(!window->close()); // refused for now
        QVERIFY(window->isVisible());
        QVERIFY(!window->close()); // a second request changes nothing
        printers->gate.release();
        QVERIFY(ended.wait(20000));
        QTRY_VERIFY(!window->isVisible());
        setFailurePresenter(previous);
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(message.isEmpty() || visibleWhenShown);
        QCOMPARE(printers->jobs.size(), jobs);
        QCOMPARE(ended.count(), 1);
    }

    // "Quitter" answered "&Oui" while the print server holds its answer: from then on keys,
    // clicks on "Nouveau", "Quitter" and the sheet, and the context menu reach the window
    // and change nothing, and ask nothing; a line over the window says that it closes after
    // the print, under the busy pointer. The window closes once the page has gone, or once
    // its failure has been shown.
    void quitDuringAPrintTakesNoInput_data() {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("message");
        QTest::newRow("printed") << true << QString();
        QTest::newRow("print server not answering") << false << kUnreachable;
    }

    void quitDuringAPrintTakesNoInput() {
        QFETCH(bool, reachable);
        QFETCH(QString, message);
        printers->settings.reachable = reachable;
        RecordedFailures failures;
        // As the program's quit does: every window closed, after the question has gone.
        connect(window.get(), &MainWindow::quitConfirmed, window.get(), &QWidget::close,
                Qt::QueuedConnection);
        QWindow* native = window->windowHandle();
        FlatEdit* surname = window->sheet().surnameField();
        surname->setFocus(Qt::OtherFocusReason);
        holdPrintServer();
        QSignalSpy ended(report.get(), &Report::printEnded);
        print(QStringLiteral("&Oui"));
        QTRY_VERIFY(printers->gate.waiting());

        // While the page is produced the window takes keys.
        QTest::keyClick(native, 'x');
        QCOMPARE(surname->text(), QStringLiteral("COMPOSITIONX"));
        {
            ModalWatcher watcher(ModalWatcher::clickButton(QStringLiteral("&Oui")));
            QTest::mouseClick(native, Qt::LeftButton, {},
                              window->quitButton()->geometry().center());
            QCOMPARE(watcher.seen.size(), 1);
        }
        const auto* notice = window->findChild<QLabel*>(QStringLiteral("busyNotice"));
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(notice->text(), kClosingNotice);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        QCoreApplication::processEvents(); // the close asked for by "&Oui": refused for now
        QVERIFY(window->isVisible());

        const QStringList results = [this] {
            QStringList texts;
            for (FlatEdit* field : window->sheet().resultFields())
                texts << field->text();
            return texts;
        }();
        const QPoint firstName =
            window->sheet().firstNameField()->mapTo(window.get(), QPoint(5, 5));
        InputArrivals arrivals(native);
        {
            ModalWatcher watcher(ModalWatcher::clickButton(QStringLiteral("&Non")));
            for (char key : {'a', 'b', 'c'})
                QTest::keyClick(native, key);
            QTest::keyClick(native, Qt::Key_Tab);
            QTest::keyClick(native, Qt::Key_Backspace);
            for (ImageButton* button : {window->newButton(), window->quitButton()})
                QTest::mouseClick(native, Qt::LeftButton, {}, button->geometry().center());
            QTest::mouseClick(native, Qt::RightButton, {}, QPoint(20, 60));
            QTest::mouseClick(native, Qt::LeftButton, {}, firstName);
            QTest::keyClick(native, Qt::Key_Menu);
            QTest::keyClick(native, Qt::Key_F4, Qt::AltModifier);
            // Every one of them has reached the window...
            QCOMPARE(arrivals.keys, 8); // Alt+F4 is two presses
            QCOMPARE(arrivals.presses, 4);
            QCoreApplication::processEvents();
            // ...and asked nothing.
            QVERIFY(watcher.seen.isEmpty());
        }
        QCOMPARE(surname->text(), QStringLiteral("COMPOSITIONX"));
        QCOMPARE(window->focusWidget(), surname);
        QVERIFY(!window->sheet().firstNameField()->text().isEmpty());
        QStringList after;
        for (FlatEdit* field : window->sheet().resultFields())
            after << field->text();
        QCOMPARE(after, results);
        QVERIFY(window->isVisible());
        QCOMPARE(ended.count(), 0);

        printers->gate.release();
        QVERIFY(ended.wait(20000));
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(failures.messages, message.isEmpty() ? QStringList() : QStringList{message});
    }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
