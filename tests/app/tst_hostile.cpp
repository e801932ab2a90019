// Hostile input through the real main window: pastes into the birth date and the names
// (letters, 10,000 characters, non-ASCII digits, other separators, a date with a time,
// emoji, combining marks, right-to-left text, control characters) and into the fields that
// take no paste, then "Calculer" by a click on its button; "Calculer" a thousand times,
// "Nouveau" and "Calculer" alternated, and a height and weight arrow held for 30 s of the
// repeat timer's time. Each field must keep what its rules allow and the results must be
// those of the rules. After the hostile names and dates, "Imprimer" to PDF: each value box
// prints the line rule's first line of its field's text, and many clicks during one print
// start no second job.

#include "app/mainwindow.h"
#include "assessment/patientsheet.h"
#include "charts/barseries.h"
#include "core/composition.h"
#include "desktop/failure.h"
#include "report/linerule.h"
#include "report/pagekit.h"
#include "report/report.h"
#include "widgets/flatcombobox.h"
#include "widgets/flatedit.h"
#include "widgets/flatmaskedit.h"
#include "widgets/flatspinedit.h"
#include "widgets/imagebutton.h"

#include "../support/examplerows.h"
#include "../support/fakeprintsystem.h"
#include "../support/modalwatcher.h"
#include "../support/pdfreader.h"
#include "../support/reportboxes.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace talviren;

namespace {

constexpr int kYear = 2025;

QStringList resultTexts(const MainWindow& w) {
    QStringList texts;
    for (FlatEdit* field : w.sheet().resultFields())
        texts << field->text();
    return texts;
}

// The result texts of a sheet, as the worked examples give them (a sheet missing there gives
// a list no window shows).
QStringList expectedTexts(std::string_view sex, int H, int W, int A) {
    if (const auto* results = examples::resultsOf(sex, H, W, A))
        return examples::texts(*results);
    return {QStringLiteral("no worked example for %1 cm, %2 kg, %3 years").arg(H).arg(W).arg(A)};
}

// The worked example the window opens on: "Masculin", 170 cm, 70 kg, born in 1963.
const QStringList kStartTexts = {"39,875636", "54,6241589041096", "15,3758410958904",
                                 "38,33908",  "52,5192876712329", "17,4807123287671"};

void pasteInto(QWidget* field, const QString& text) {
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// A held arrow button for `ms` of the repeat timer's time: the press, then each timeout
// the timer would give in that time (the first after its delay, then one per interval),
// then the release over the button. The field's repeatTimer() is the seam that lets the
// test drive that time.
void holdArrow(FlatSpinEdit* spin, QWidget* button, int ms) {
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QTimer* timer = spin->repeatTimer();
    QVERIFY2(timer->isActive(), "a held arrow starts the repeat timer");
    QCOMPARE(timer->interval(), FlatSpinEdit::kRepeatDelay);
    for (int t = FlatSpinEdit::kRepeatDelay; t <= ms; t += FlatSpinEdit::kRepeatInterval) {
        QVERIFY(timer->isActive());
        QMetaObject::invokeMethod(timer, "timeout");
        QCOMPARE(timer->interval(), FlatSpinEdit::kRepeatInterval);
    }
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    QVERIFY2(!timer->isActive(), "the release stops the repeat");
}

// Each value box of the page with the sheet's text it prints, in the print's order.
QList<std::pair<TextBox*, QString>> valueBoxes(const Report& r, const PatientSheet& s) {
    QList<std::pair<TextBox*, QString>> boxes = {
        {reportTextBox(r, "surname"), s.surnameField()->text()},
        {reportTextBox(r, "firstName"), s.firstNameField()->text()},
        {reportTextBox(r, "birthDate"), s.birthDateField()->value()},
        {reportTextBox(r, "examinationDate"), s.examinationDateField()->value()},
        {reportTextBox(r, "sex"), s.sexField()->currentText()},
        {reportTextBox(r, "height"), s.heightField()->text()},
        {reportTextBox(r, "weight"), s.weightField()->text()}};
    const char* results[] = {"humeWater",   "humeLeanMass",   "humeFatMass",
                             "watsonWater", "watsonLeanMass", "watsonFatMass"};
    for (int i = 0; i < 6; ++i)
        boxes.append({reportTextBox(r, results[i]), s.resultFields()[i]->text()});
    return boxes;
}

// The first line the page's line rule gives a box for a text on the print's page device
// (the test's print system writes PDF at 1200 dpi on the report's page layout).
QString ruledLine(const TextBox& box, const QString& text) {
    QPdfWriter device(QStringLiteral("/dev/null"));
    device.setPageLayout(reportPageLayout());
    device.setResolution(1200);
    const QFontMetricsF metrics(box.font(), &device);
    return firstLine(text, PageMapping(device).toDevice(box.box()).width(),
                     [&metrics](const QString& piece) { return metrics.horizontalAdvance(piece); });
}

// What pdftotext can give back of a printed line, as words. The text layer is read in
// compatibility composition (NFKC), as pdftotext composes a letter with its marks and
// reads Arabic in its presentation forms, which NFKC maps back to the letters. A word ends
// at every character that leaves only room on paper: blanks and tabs, control characters
// (drawn as empty boxes with no text behind them), and characters outside the basic plane
// (Qt's PDF writer draws them but gives them no place in the text layer). Format
// characters (direction marks and overrides, joiners) take no room and are dropped.
QStringList readableWords(const QString& line) {
    QStringList words(1);
    for (const char32_t c : line.normalized(QString::NormalizationForm_KC).toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Format)
            continue;
        if (QChar::isSpace(c) || category == QChar::Other_Control || c > 0xFFFF) {
            if (!words.last().isEmpty())
                words.append(QString());
            continue;
        }
        words.last() += QString::fromUcs4(&c, 1);
    }
    if (words.last().isEmpty())
        words.removeLast();
    return words;
}

// True when pdftotext cannot keep a line's order: right-to-left letters come out in the
// order they stand on paper, and a mark or a direction control splits the words.
bool readInPaperOrder(const QString& line) {
    for (const char32_t c : line.toUcs4()) {
        const QChar::Direction d = QChar::direction(c);
        const QChar::Category category = QChar::category(c);
        if (d == QChar::DirR || d == QChar::DirAL || category == QChar::Mark_NonSpacing ||
            category == QChar::Other_Format)
            return true;
    }
    return false;
}

QString sortedCharacters(const QStringList& words) {
    QList<uint> all = words.join(QString()).toUcs4();
    std::sort(all.begin(), all.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(all.constData()), all.size());
}

// The words pdftotext reads on a box's line: their tops at the box's top, their middles
// inside it; left to right.
QList<pdf::Word> wordsIn(const QList<pdf::Word>& words, const QRectF& box) {
    QList<pdf::Word> inside;
    for (const pdf::Word& w : words)
        if (std::abs(w.box.top() - box.top()) < 1 && w.box.center().x() > box.left() &&
            w.box.center().x() < box.right())
            inside << w;
    std::sort(inside.begin(), inside.end(),
              [](const pdf::Word& a, const pdf::Word& b) { return a.box.left() < b.box.left(); });
    return inside;
}

// Counts the left-button releases a widget receives while a condition holds.
class ReleaseCounter : public QObject {
public:
    ReleaseCounter(QWidget* watched, std::function<bool()> when) : when_(std::move(when)) {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && when_())
            ++count;
        return false;
    }

private:
    std::function<bool()> when_;
};

} // namespace

class TestHostile : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Report> report;
    std::shared_ptr<FakePrintSystem::State> printers;
    QStringList failures;
    FailurePresenter previousPresenter;
    int beeps = 0;

    const PatientSheet& sheet() { return window->sheet(); }
    void calculate() { QTest::mouseClick(window->calculateButton(), Qt::LeftButton); }
    void reset() { QTest::mouseClick(window->newButton(), Qt::LeftButton); }

    // The report, printing to PDF files through a print system of the test's own.
    void preparePrinting() {
        report = std::make_unique<Report>();
        printers = std::make_shared<FakePrintSystem::State>();
        // TALVIREN_KEEP_PDF keeps the printed pages for a look.
        if (qEnvironmentVariableIsSet("TALVIREN_KEEP_PDF")) {
            printers->dir.setAutoRemove(false);
            qInfo("pages in %s", qPrintable(printers->dir.path()));
        }
        report->setPrintSystem(std::make_unique<FakePrintSystem>(printers));
    }
    // A click on "Imprimer", the question answered "&Oui", and the print's end (it goes on
    // on a thread of its own); the boxes it showed.
    QList<SeenBox> print() {
        ModalWatcher watcher(ModalWatcher::clickButton(QStringLiteral("&Oui")));
        QSignalSpy ended(report.get(), &Report::printEnded);
        QTest::mouseClick(window->printButton(), Qt::LeftButton);
        if (report->isPrinting())
            ended.wait(20000);
        return watcher.seen;
    }

private Q_SLOTS:
    void initTestCase() {
        previousPresenter = setFailurePresenter([this](const QString& m) { failures << m; });
    }
    void cleanupTestCase() { setFailurePresenter(previousPresenter); }

    void init() {
        // "Imprimer" reaches the report that preparePrinting() makes.
        MainWindow::Peers peers;
        peers.isPrinting = [this] { return report && report->isPrinting(); };
        peers.print = [this](const ReportContents& contents) {
            if (report)
                report->print(contents);
        };
        window = std::make_unique<MainWindow>(
            MainWindow::Context{[] { return QDate(kYear, 6, 15); }, RegionalSettings::french()},
            std::move(peers));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(resultTexts(*window), kStartTexts);
        connect(window->sheet().birthDateField(), &FlatMaskEdit::beeped, this, [this] { ++beeps; });
        failures.clear();
        beeps = 0;
    }
    void cleanup() {
        window.reset();
        report.reset();
        printers.reset();
    }

    void pasteBirthDate_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("value"); // the field's value after the paste
        QTest::addColumn<bool>("refused");  // the paste beeps and changes nothing
        QTest::addColumn<int>("age");       // after "Calculer"; -1: the results stay as they were
        QTest::addColumn<QString>("failure");

        const QString start = QStringLiteral("03/05/1963");
        QTest::newRow("letters") << "abcdefghij" << start << true << -1 << "";
        QTest::newRow("10,000 letters") << QString(10000, u'x') << start << true << -1 << "";
        QTest::newRow("10,000 digits")
            << QString(10000, u'1') << "11/11/1111" << false << kYear - 1111 << "";
        QTest::newRow("10,000 characters, a date first")
            << "03/05/1970" + QString(9990, u'z') << "03/05/1970" << false << kYear - 1970 << "";
        QTest::newRow("Arabic-Indic digits")
            << QString::fromUtf8("٠٣/٠٥/١٩٦٣") << start << true << -1 << "";
        QTest::newRow("full-width digits")
            << QString::fromUtf8("０３/０５/１９６３") << start << true << -1 << "";
        QTest::newRow("dashes") << "03-05-1963" << start << true << -1 << "";
        QTest::newRow("dots") << "03.05.1963" << start << true << -1 << "";
        QTest::newRow("year first") << "1963/05/03" << start << true << -1 << "";
        QTest::newRow("a date with a time") << "03/05/1970 12:30:00"
                                            << "03/05/1970" << false << kYear - 1970 << "";
        QTest::newRow("a line break after the date") << "03/05/1970\r\n"
                                                     << "03/05/1970" << false << kYear - 1970 << "";
        QTest::newRow("blanks before the date") << "   03/05/1970"
                                                << "03/05/1970" << false << kYear - 1970 << "";
        QTest::newRow("a tab inside") << "03/05/\t1963" << start << true << -1 << "";
        QTest::newRow("control characters")
            << QString::fromUtf8("\x01\x02\x1b[2J") << start << true << -1 << "";
        QTest::newRow("emoji") << QString::fromUtf8("😀/😀/😀") << start << true << -1 << "";
        QTest::newRow("right-to-left mark")
            << QString::fromUtf8("\u200f03/05/1963") << start << true << -1 << "";
        QTest::newRow("copied empty field")
            << "__/__/____" << QStringLiteral("  /  /    ") << false << -1 << "";
        QTest::newRow("two-digit year") << "12/05/19"
                                        << "12/05/19  " << false << kYear - 2019 << "";
        QTest::newRow("impossible date")
            << "31/02/1990"
            << "31/02/1990" << false << -1 << "'31/02/1990' n'est pas une date correcte";
        QTest::newRow("month 13") << "01/13/1990"
                                  << "01/13/1990" << false << -1
                                  << "'01/13/1990' n'est pas une date correcte";
        QTest::newRow("year 0000")
            << "01/01/0000"
            << "01/01/0000" << false << -1 << "'01/01/0000' n'est pas une date correcte";
        QTest::newRow("day and month blank")
            << "  /  /1990"
            << "  /  /1990" << false << -1 << "'  /  /1990' n'est pas une date correcte";
    }

    void pasteBirthDate() {
        QFETCH(QString, pasted);
        QFETCH(QString, value);
        QFETCH(bool, refused);
        QFETCH(int, age);
        QFETCH(QString, failure);

        pasteInto(sheet().birthDateField(), pasted);
        QCOMPARE(sheet().birthDateField()->value(), value);
        QCOMPARE(beeps, refused ? 1 : 0);

        calculate();
        QCOMPARE(failures, failure.isEmpty() ? QStringList() : QStringList{failure});
        QCOMPARE(resultTexts(*window), age < 0 ? kStartTexts : expectedTexts(kMale, 170, 70, age));
        QCOMPARE(sheet().birthDateField()->value(), value);
    }

    void pasteNames_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("surname");   // the surname field shows capitals
        QTest::addColumn<QString>("firstName"); // the first name keeps the text as it is

        QTest::newRow("10,000 letters")
            << QString(10000, u'a') << QString(10000, u'A') << QString(10000, u'a');
        const QString accented = QString::fromUtf8("éèçàœ").repeated(2000);
        QTest::newRow("10,000 accented letters")
            << accented << QString::fromUtf8("ÉÈÇÀŒ").repeated(2000) << accented;
        QTest::newRow("emoji") << QString::fromUtf8("😀 jean 👨‍👩‍👧")
                               << QString::fromUtf8("😀 JEAN 👨‍👩‍👧")
                               << QString::fromUtf8("😀 jean 👨‍👩‍👧");
        QTest::newRow("combining marks") << QString::fromUtf8("e\u0301lodie a\u0308\u0323")
                                         << QString::fromUtf8("E\u0301LODIE A\u0308\u0323")
                                         << QString::fromUtf8("e\u0301lodie a\u0308\u0323");
        QTest::newRow("right-to-left")
            << QString::fromUtf8("שלום عليكم dupont") << QString::fromUtf8("שלום عليكم DUPONT")
            << QString::fromUtf8("שלום عليكم dupont");
        QTest::newRow("direction overrides") << QString::fromUtf8("ab\u202Ecd\u202C\u2067ef\u2069")
                                             << QString::fromUtf8("AB\u202ECD\u202C\u2067EF\u2069")
                                             << QString::fromUtf8("ab\u202Ecd\u202C\u2067ef\u2069");
        QTest::newRow("letters without a one-letter capital")
            << QString::fromUtf8("ßŉǰﬁ") << QString::fromUtf8("ßŉǰﬁ") << QString::fromUtf8("ßŉǰﬁ");
        QTest::newRow("letters outside the basic plane")
            << QString::fromUtf8("𐐨𞤢") << QString::fromUtf8("𐐀𞤀")
            << QString::fromUtf8("𐐨𞤢");
        // A one-line field: each run of control characters becomes one blank.
        QTest::newRow("control characters")
            << QString::fromUtf8("a\tb\x01"
                                 "c\x1b[0md\x7f")
            << QStringLiteral("A B C [0MD ") << QStringLiteral("a b c [0md ");
        // Not a character: the capitals take the replacement character in its place.
        QTest::newRow("a lone surrogate")
            << QString(QChar(0xD800)) + "x" << QString(QChar(0xFFFD)) + "X"
            << QString(QChar(0xD800)) + "x";
    }

    void pasteNames() {
        QFETCH(QString, pasted);
        QFETCH(QString, surname);
        QFETCH(QString, firstName);

        pasteInto(sheet().surnameField(), pasted);
        pasteInto(sheet().firstNameField(), pasted);
        QCOMPARE(sheet().surnameField()->text(), surname);
        QCOMPARE(sheet().firstNameField()->text(), firstName);

        calculate();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'|')));
        QCOMPARE(resultTexts(*window), kStartTexts); // the names take no part
        QCOMPARE(sheet().surnameField()->text(), surname);
        QCOMPARE(sheet().firstNameField()->text(), firstName);
        window->grab(); // paints every field with its text
    }

    // Fields nothing can be pasted into: the examination date, height, weight and results.
    void pasteIntoFieldsThatRefuseIt_data() {
        QTest::addColumn<QString>("field");
        for (const char* name : {"examinationDateField", "heightField", "weightField",
                                 "humeWaterField", "watsonFatMassField"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void pasteIntoFieldsThatRefuseIt() {
        QFETCH(QString, field);
        QWidget* widget = window->findChild<QWidget*>(field);
        QVERIFY(widget);
        auto* spin = qobject_cast<FlatSpinEdit*>(widget);
        QWidget* target = spin ? spin->textPart() : widget;
        const auto textOf = [&] {
            if (spin)
                return spin->text();
            if (auto* mask = qobject_cast<FlatMaskEdit*>(widget))
                return mask->value();
            return static_cast<QLineEdit*>(widget)->text();
        };
        const QString before = textOf();
        const QString pasted = QStringLiteral("12345678901234567890") + QString(10000, u'9');
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(textOf(), before);
        calculate();
        QCOMPARE(resultTexts(*window), kStartTexts);
    }

    void calculateAThousandTimes() {
        pasteInto(sheet().birthDateField(), QStringLiteral("29/02/2000"));
        const QStringList expected = expectedTexts(kMale, 170, 70, kYear - 2000);
        for (int i = 0; i < 1000; ++i) {
            calculate();
            if (resultTexts(*window) != expected)
                QFAIL(qPrintable(QStringLiteral("click %1 gave %2")
                                     .arg(i + 1)
                                     .arg(resultTexts(*window).join(u' '))));
        }
        QVERIFY(failures.isEmpty());
        QCOMPARE(window->humeSeries()->count(), 3);
        QCOMPARE(window->watsonSeries()->count(), 3);
    }

    void newAndCalculateAlternated() {
        sheet().sexField()->setCurrentIndex(1);
        const QStringList expected = expectedTexts(kFemale, 150, 50, 0);
        for (int i = 0; i < 200; ++i) {
            reset();
            QCOMPARE(sheet().birthDateField()->value(), QStringLiteral("  /  /    "));
            calculate(); // an empty birth date: nothing changes
            for (const QString& text : resultTexts(*window))
                QVERIFY2(text.isEmpty(), qPrintable(QStringLiteral("round %1").arg(i)));
            pasteInto(sheet().birthDateField(), QStringLiteral("15/06/2025"));
            calculate();
            if (resultTexts(*window) != expected)
                QFAIL(qPrintable(QStringLiteral("round %1 gave %2")
                                     .arg(i)
                                     .arg(resultTexts(*window).join(u' '))));
        }
        QVERIFY(failures.isEmpty());
    }

    void heldArrowForThirtySeconds_data() {
        QTest::addColumn<bool>("weight"); // the weight field, else the height
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("limit");
        QTest::newRow("height up") << false << true << 250;
        QTest::newRow("height down") << false << false << 30;
        QTest::newRow("weight up") << true << true << 200;
        QTest::newRow("weight down") << true << false << 1;
    }

    void heldArrowForThirtySeconds() {
        QFETCH(bool, weight);
        QFETCH(bool, up);
        QFETCH(int, limit);
        FlatSpinEdit* field = weight ? sheet().weightField() : sheet().heightField();
        holdArrow(field, up ? field->upButton() : field->downButton(), 30000);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(field->text(), QString::number(limit));
        calculate();
        QCOMPARE(resultTexts(*window),
                 expectedTexts(kMale, weight ? 170 : limit, weight ? limit : 70, kYear - 1963));
        QVERIFY(failures.isEmpty());
    }

    void printAfterHostileInput_data() {
        QTest::addColumn<bool>("names"); // pasted into both names, else into the birth date
        QTest::addColumn<QString>("pasted");

        const auto names = [](const char* tag, const QString& text) {
            QTest::newRow(tag) << true << text;
        };
        names("10,000 letters", QString(10000, u'a'));
        names("10,000 characters with blanks and hyphens",
              QStringLiteral("jean-philippe de la ").repeated(500));
        names("10,000 accented letters", QString::fromUtf8("éèçàœ").repeated(2000));
        names("emoji", QString::fromUtf8("😀 jean 👨‍👩‍👧"));
        names("10,000 emoji", QString::fromUtf8("😀").repeated(5000));
        names("combining marks", QString::fromUtf8("e\u0301lodie a\u0308\u0323"));
        names("right-to-left", QString::fromUtf8("שלום عليكم dupont"));
        names("direction overrides", QString::fromUtf8("ab\u202Ecd\u202C\u2067ef\u2069"));
        names("letters outside the basic plane", QString::fromUtf8("𐐨𞤢"));
        names("control characters", QString::fromUtf8("a\tb\x01"
                                                      "c\x1b[0md\x7f"));
        names("a lone surrogate", QString(QChar(0xD800)) + "x");
        names("two lines", QStringLiteral("dupont\njean"));

        const auto date = [](const char* tag, const QString& text) {
            QTest::newRow(tag) << false << text;
        };
        date("date: 10,000 digits", QString(10000, u'1'));
        date("date: a date with a time", QStringLiteral("03/05/1970 12:30:00"));
        date("date: copied empty field", QStringLiteral("__/__/____"));
        date("date: two-digit year", QStringLiteral("12/05/19"));
        date("date: impossible date", QStringLiteral("31/02/1990"));
    }

    void printAfterHostileInput() {
        QFETCH(bool, names);
        QFETCH(QString, pasted);
        if (!pdf::available())
            QSKIP("poppler-utils not installed");
        preparePrinting();
        if (names) {
            pasteInto(sheet().surnameField(), pasted);
            pasteInto(sheet().firstNameField(), pasted);
        } else {
            pasteInto(sheet().birthDateField(), pasted);
        }
        calculate();
        failures.clear(); // what "Calculer" says is pasteBirthDate's business

        QCOMPARE(print().size(), 1);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'|')));
        QCOMPARE(printers->jobs.size(), 1);
        const QString file = printers->jobs[0].file;
        QCOMPARE(pdf::info(file).pages, 1);
        const QList<pdf::Word> words = pdf::words(file);

        // The page at 100 dpi, for what pdftotext cannot read: ink is ink.
        const QImage page = pdf::image(file, 100);
        QVERIFY(!page.isNull());
        const auto inked = [&page](double xMm, double yMm) {
            const QColor c = page.pixelColor(int(xMm / 25.4 * 100), int(yMm / 25.4 * 100));
            return c.red() < 250 || c.green() < 250 || c.blue() < 250;
        };

        for (const auto& [box, text] : valueBoxes(*report, sheet())) {
            QCOMPARE(box->caption(), text);
            const QString line = ruledLine(*box, text);
            const QRectF place = box->box();
            const QString where = box->name() + QStringLiteral(": ");
            QStringList read;
            for (const pdf::Word& w : wordsIn(words, place)) {
                read << w.text.normalized(QString::NormalizationForm_KC);
                // The line fits its box (right-aligned: a line too wide runs out on the left).
                QVERIFY2(w.box.left() > place.left() - 0.5 && w.box.right() < place.right() + 0.5,
                         qPrintable(where + w.text + " outside the box"));
            }
            const QStringList expected = readableWords(line);
            const QString message = where + QStringLiteral("printed '%1', the line rule gives '%2'")
                                                .arg(read.join(u' ').left(200), line.left(200));
            if (readInPaperOrder(line))
                QVERIFY2(sortedCharacters(read) == sortedCharacters(expected), qPrintable(message));
            else
                QVERIFY2(read == expected, qPrintable(message));
            // No ink in the 5 mm left of the box, whatever the text layer holds.
            for (double x = place.left() - 5; x < place.left() - 0.5; x += 0.25)
                for (double y = place.top() + 0.5; y < place.bottom() - 0.5; y += 0.25)
                    if (inked(x, y))
                        QFAIL(qPrintable(where +
                                         QStringLiteral("ink at %1 mm, left of the box").arg(x)));
        }
    }

    // Many clicks on "Imprimer" while one page is produced (tst_print has the single
    // queued click): fifty while the job opens, fifty more queued for the events the page
    // lets through. None asks or prints; the next click prints again.
    void manyClicksWhilePrinting() {
        preparePrinting();
        QWidget* button = window->printButton();
        const ReleaseCounter whilePrinting(button, [this] { return report->isPrinting(); });
        printers->onOpen = [button] {
            const QPointF centre = QRectF(button->rect()).center();
            for (int i = 0; i < 50; ++i)
                QTest::mouseClick(button, Qt::LeftButton);
            for (int i = 0; i < 50; ++i)
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    QCoreApplication::postEvent(
                        button,
                        new QMouseEvent(
                            type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {}));
        };
        QCOMPARE(print().size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(whilePrinting.count, 100); // every click came while the page was produced
        QCOMPARE(printers->jobs.size(), 1);
        QVERIFY(!report->isPrinting());
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'|')));

        printers->onOpen = nullptr;
        QCOMPARE(print().size(), 1);
        QCOMPARE(printers->jobs.size(), 2);
    }
};

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
