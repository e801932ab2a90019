// The report page drawn by renderPage() into a PDF and read back with poppler: one A4
// page, each text at its place in its font, the line rule in the value boxes, the bands,
// the header picture and the chart boxes, and the same page from the same content.

#include "charts/barchart.h"
#include "charts/barseries.h"
#include "product/palette.h"
#include "report/pagekit.h"
#include "report/report.h"

#include "../support/colours.h"
#include "../support/pdfreader.h"
#include "../support/reportboxes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace talviren;

namespace {

// A chart with a dark panel, a titled band and three bars with percent marks.
std::unique_ptr<BarChart> screenChart(const QString& title, double a, double b, double c) {
    auto chart = std::make_unique<BarChart>();
    ChartSettings s;
    // A screen colour that must not reach the paper: bandsPictureAndCharts() expects
    // kPaperChartPanel in its place, while the title band keeps its colour.
    s.panelColor = QColor(palette::kChartPanel);
    s.title.text = title;
    s.title.color = QColor(palette::kChartTitle);
    s.title.bandColor = QColor(palette::kChartTitleBand);
    s.bottomAxis.labelColor = QColor(palette::kChartAxisLabels);
    chart->setSettings(s);
    auto series = std::make_unique<BarSeries>();
    BarSeriesSettings ss;
    ss.marks.arrowLength = 20;
    ss.marks.arrowColor = QColor(palette::kMarkArrow);
    series->setSettings(ss);
    series->add(a, QStringLiteral("MAIGRE"), QColor(palette::kDryLeanMassBar));
    series->add(b, QStringLiteral("EAU"), QColor(palette::kWaterBar));
    series->add(c, QStringLiteral("GRASSE"), QColor(palette::kFatMassBar));
    // Hands the series over to the chart. The local pointer is empty afterwards, so settings and
    // bars have to be in place before this line.
    chart->addSeries(std::move(series));
    return chart;
}

// A filled report with its two charts. contents only borrows the charts, which the unique_ptrs
// own, so the Fixture has to outlive every use of them.
struct Fixture {
    Report report;
    std::unique_ptr<BarChart> hume = screenChart(QStringLiteral("Formule de HUME"), 14, 40, 16);
    std::unique_ptr<BarChart> watson = screenChart(QStringLiteral("Formule de WATSON"), 15, 41, 14);
    ReportContents contents;

    Fixture() {
        // The values are finished texts with their decimal commas, so the page tests depend on
        // neither the formulas nor the locale.
        contents.texts[SheetRow::Surname] = QStringLiteral("DUPONT");
        contents.texts[SheetRow::FirstName] = QStringLiteral("Jean");
        contents.texts[SheetRow::BirthDate] = QStringLiteral("03/05/1963");
        contents.texts[SheetRow::ExaminationDate] = QStringLiteral("21/12/2026");
        contents.texts[SheetRow::Sex] = QStringLiteral("Masculin");
        contents.texts[SheetRow::Height] = QStringLiteral("170");
        contents.texts[SheetRow::Weight] = QStringLiteral("70");
        contents.texts[SheetRow::HumeWater] = QStringLiteral("39,88");
        contents.texts[SheetRow::HumeLeanMass] = QStringLiteral("14,7506849315068");
        contents.texts[SheetRow::HumeFatMass] = QStringLiteral("15,3493150684932");
        contents.texts[SheetRow::WatsonWater] = QStringLiteral("40,4");
        contents.texts[SheetRow::WatsonLeanMass] = QStringLiteral("14,9424657534247");
        contents.texts[SheetRow::WatsonFatMass] = QStringLiteral("14,6575342465753");
        contents.humeChart = hume.get();
        contents.watsonChart = watson.get();
        // The contents go in first, because copyCharts() takes no argument and relies on the
        // charts the report already has.
        report.setContents(contents);
        report.copyCharts();
    }

    // Gives the report the contents again, after a change.
    void update() { report.setContents(contents); }
};

QString renderToPdf(const Report& report, const QString& file) {
    QPdfWriter writer(file);
    // Layout and resolution are set before the painter starts on the writer, so that they apply to
    // the first and only page.
    writer.setPageLayout(reportPageLayout());
    // At 1200 dots per inch one unit is about 0.02 mm, far below the tolerances used here.
    writer.setResolution(1200);
    QPainter painter(&writer);
    renderPage(painter, report.page());
    // Ending the painter completes the PDF, so the returned path can be given to the reader at
    // once.
    painter.end();
    return file;
}

// Finds a word by its exact text and its line. The same word can occur on several lines, and the
// lines checked here are at least 5.6 mm apart, so a margin of 1.5 mm picks out one of them. The
// result points into the list passed in and is valid only as long as that list; it is null if
// nothing matches.
const pdf::Word* findWord(const QList<pdf::Word>& words, const QString& text, double top) {
    for (const pdf::Word& w : words)
        if (w.text == text && std::abs(w.box.top() - top) < 1.5)
            return &w;
    return nullptr;
}

// Used to work out expected widths. Families, size and weight have to match the page's font, or
// the computed cuts would not be where the page makes them.
QFont pageFont(double points, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A word's advance in millimetres, at a resolution where hinting does not matter.
double advanceMm(const QString& text, const QFont& font) {
    QPdfWriter probe(QStringLiteral("/dev/null"));
    probe.setResolution(1200);
    // The metrics are in the writer's units, 1200 to the inch, so an advance of 600 units becomes
    // 12.7 mm.
    return QFontMetricsF(font, &probe).horizontalAdvance(text) * 25.4 / 1200;
}

// Less than half the width of a 12 point blank, about 1.2 mm, so one blank too many at an edge is
// noticed.
constexpr double kTolerance = 0.5; // millimetres

} // namespace

class TestPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void oneA4Page();
    void textsAtTheirPlaces_data();
    void textsAtTheirPlaces();
    void fontsEmbedded();
    void lineRuleInValueBoxes_data();
    void lineRuleInValueBoxes();
    void emptyDateRightAligned();
    void brokenNameEndsAtTheEdge_data();
    void brokenNameEndsAtTheEdge();
    void bandsPictureAndCharts();
    void samePageTwice();

private:
    // Shared by all tests and removed with the object. Each test, and each row of the line rule
    // and edge tests, writes a file name of its own, so kept pages do not overwrite one another.
    QTemporaryDir dir_;
};

void TestPage::initTestCase() {
    // A skip in initTestCase() skips every test in the class, so none of them has to check for the
    // tools again.
    if (!pdf::available())
        QSKIP("poppler-utils (pdfinfo, pdftotext, pdffonts, pdftoppm, pdftohtml) not installed");
    QVERIFY(dir_.isValid());
    // TALVIREN_KEEP_PDF keeps the pages for a look.
    if (qEnvironmentVariableIsSet("TALVIREN_KEEP_PDF")) {
        dir_.setAutoRemove(false);
        qInfo("pages in %s", qPrintable(dir_.path()));
    }
}

void TestPage::oneA4Page() {
    Fixture f;
    const pdf::Info info = pdf::info(renderToPdf(f.report, dir_.filePath("a4.pdf")));
    QCOMPARE(info.pages, 1);
    // PDF sizes are in points of 1/72 inch. A width rounded to 595 points is 209.90 mm, which
    // still passes.
    QVERIFY(std::abs(info.pageSizeMm.width() - 210) < 0.1);
    QVERIFY(std::abs(info.pageSizeMm.height() - 297) < 0.1);
}

void TestPage::textsAtTheirPlaces_data() {
    QTest::addColumn<QString>("first"); // the text's first word
    QTest::addColumn<QString>("last");  // its last word
    QTest::addColumn<QRectF>("box");    // millimetres
    QTest::addColumn<int>("align");     // -1 left, 0 centre, 1 right
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");

    // Converts from UTF-8 because some words carry accents, and keeps the column order in a single
    // place.
    const auto row = [](const char* name, const char* first, const char* last, QRectF box,
                        int align, double points, bool bold) {
        QTest::newRow(name) << QString::fromUtf8(first) << QString::fromUtf8(last) << box << align
                            << points << bold;
    };
    // For a centred text the box's middle is what counts: 24.8 + 173.8 / 2 = 111.7 mm.
    row("subtitle", "Evaluation", "corporelle", {24.8, 37.3, 173.8, 7.4}, 0, 18, false);
    row("Nom", "Nom", "Nom", {46.0, 54.2, 53.2, 5.0}, -1, 12, false);
    row("surname", "DUPONT", "DUPONT", {124.3, 54.2, 53.2, 5.3}, 1, 12, true);
    row("Prénom", "Prénom", "Prénom", {46.0, 60.5, 53.2, 5.0}, -1, 12, false);
    row("first name", "Jean", "Jean", {124.3, 60.5, 53.2, 5.3}, 1, 12, true);
    row("birth date", "03/05/1963", "03/05/1963", {124.3, 66.9, 53.2, 5.3}, 1, 12, true);
    row("Date de l' examen", "Date", "examen", {46.0, 73.2, 53.2, 5.0}, -1, 12, false);
    row("sex", "Masculin", "Masculin", {124.3, 79.6, 53.2, 5.3}, 1, 12, true);
    // Measured values end at about 169 mm. Their units fill the column from 170.9 to 177.5 mm,
    // which shares its right edge with the names above.
    row("height", "170", "170", {130.7, 185.4, 38.4, 5.3}, 1, 12, true);
    row("cm", "cm", "cm", {170.9, 185.4, 6.6, 5.3}, 1, 12, true);
    row("weight", "70", "70", {130.7, 191.8, 38.4, 5.3}, 1, 12, true);
    row("Formule de HUME", "Formule", "HUME", {46.0, 198.9, 53.2, 5.3}, -1, 12, true);
    row("Hume water", "39,88", "39,88", {141.2, 204.5, 27.8, 5.3}, 1, 12, true);
    row("Masse maigre (Hume)", "Masse", "hydrique", {46.0, 210.8, 72.2, 5.0}, -1, 12, false);
    row("Watson water", "40,4", "40,4", {141.2, 229.9, 27.8, 5.3}, 1, 12, true);
    row("kg (Watson fat)", "kg", "kg", {170.9, 242.6, 6.6, 5.3}, 1, 12, true);
    row("credit line", "Logiciel", "VARLANDE", {24.8, 274.3, 173.8, 5.0}, 0, 12, false);
    row("version line", "TALVIREN", "1.0", {24.8, 279.9, 173.8, 5.0}, 0, 12, false);
}

void TestPage::textsAtTheirPlaces() {
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QRectF, box);
    QFETCH(int, align);
    QFETCH(double, points);
    QFETCH(bool, bold);
    // Static, so the page is rendered and read once for all rows, which only read it. The list of
    // runs further down opens the same file and therefore has to come after this.
    static Fixture f;
    static const QList<pdf::Word> words =
        pdf::words(renderToPdf(f.report, dir_.filePath("places.pdf")));

    // Both words are looked up at the box's top, so the first and last word are known to stand on
    // the same line.
    const pdf::Word* a = findWord(words, first, box.top());
    const pdf::Word* b = findWord(words, last, box.top());
    QVERIFY2(a && b, qPrintable(first + " / " + last));
    QVERIFY2(std::abs(a->box.top() - box.top()) < kTolerance,
             qPrintable(QString::number(a->box.top())));
    // The left edge belongs to the first word and the right edge to the last. A left or right
    // aligned text is checked only at the edge it is aligned to, and a centred one at the mean of
    // both.
    if (align < 0)
        QVERIFY2(std::abs(a->box.left() - box.left()) < kTolerance,
                 qPrintable(QString::number(a->box.left())));
    else if (align > 0)
        QVERIFY2(std::abs(b->box.right() - box.right()) < kTolerance,
                 qPrintable(QString::number(b->box.right())));
    else
        QVERIFY(std::abs((a->box.left() + b->box.right()) / 2 - box.center().x()) < kTolerance);

    // The run of text holding the word has the box's font size and face.
    static const QList<pdf::Text> runs = pdf::texts(dir_.filePath("places.pdf"));
    const pdf::Text* run = nullptr;
    // The word alone could match another line, so the run must also enclose the word's box, give
    // or take 1 mm, and start near the same top.
    for (const pdf::Text& t : runs)
        if (t.text.contains(first) && t.box.left() < a->box.left() + 1 &&
            t.box.right() > a->box.right() - 1 && std::abs(t.box.top() - box.top()) < 1.5)
            run = &t;
    QVERIFY(run);
    // QCOMPARE compares doubles with a tiny relative tolerance, so rounding passes but a
    // neighbouring font size does not.
    QCOMPARE(run->points, points);
    QCOMPARE(run->bold, bold);
}

void TestPage::fontsEmbedded() {
    Fixture f;
    const QList<pdf::Font> fonts = pdf::fonts(renderToPdf(f.report, dir_.filePath("fonts.pdf")));
    QStringList names;
    for (const pdf::Font& font : fonts) {
        // A font that is not embedded would be replaced on a machine without it, and the widths
        // and cuts would shift.
        QVERIFY2(font.embedded, qPrintable(font.name));
        names << font.name;
    }
    const auto has = [&names](const QString& face) {
        for (const QString& n : names)
            if (n.startsWith(face))
                return true;
        return false;
    };
    // Which family is used depends on the fonts installed, so the names of either one are
    // accepted.
    QVERIFY2(has("LiberationSans-Bold") || has("Arial-Bold") || has("Arial,Bold"),
             qPrintable(names.join(", ")));
    bool regular = false;
    // Compared as whole names, because "LiberationSans" also begins "LiberationSans-Bold" and a
    // prefix test would take the bold face for the regular one.
    for (const QString& n : names)
        regular = regular || n == "LiberationSans" || n == "ArialMT" || n == "Arial";
    QVERIFY2(regular, qPrintable(names.join(", ")));
}

void TestPage::lineRuleInValueBoxes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("surnameBox"); // the surname's 53.2 mm; else Hume water's 27.8 mm
    QTest::addColumn<QString>("printed"); // empty: the longest prefix that fits

    QTest::newRow("several words")
        << "JEAN-PHILIPPE DE LA ROCHEFOUCAULD MONTMORENCY" << true << "JEAN-PHILIPPE DE LA";
    QTest::newRow("one long word") << "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH" << true << "";
    // The results contain no place to break, so they are cut inside the digits, and where exactly
    // depends on the font.
    QTest::newRow("long result") << "41,7914285714286" << false << "";
    QTest::newRow("long negative result") << "-1,37142857142857" << false << "";
    QTest::newRow("short result") << "39,88" << false << "39,88";
    QTest::newRow("empty") << "" << true << "";
}

void TestPage::lineRuleInValueBoxes() {
    QFETCH(QString, text);
    QFETCH(bool, surnameBox);
    QFETCH(QString, printed);
    Fixture f;
    f.contents.texts[surnameBox ? SheetRow::Surname : SheetRow::HumeWater] = text;
    f.update();
    const TextBox* box = reportTextBox(f.report, surnameBox ? "surname" : "humeWater");
    const QRectF place = box->box();
    const QString file =
        renderToPdf(f.report, dir_.filePath(QTest::currentDataTag() + QStringLiteral(".pdf")));
    QStringList seen;
    for (const pdf::Word& w : pdf::words(file)) {
        // Collects the words on the box's line and within its width, with 1 mm to spare. A word
        // reaching further out is not collected and then shows up as missing from the text; one
        // between 0.5 and 1 mm out fails the check inside.
        if (std::abs(w.box.top() - place.top()) < 1 && w.box.left() > place.left() - 1 &&
            w.box.right() < place.right() + 1) {
            seen << w.text;
            QVERIFY2(w.box.right() < place.right() + kTolerance, qPrintable(w.text));
        }
    }
    // The reader returns words without their blanks, so they are joined again with one blank each.
    const QString shown = seen.join(QLatin1Char(' '));
    // An empty expectation has two meanings. With an empty text nothing may be printed; with any
    // other text the cut is checked by measuring below.
    if (!printed.isEmpty() || text.isEmpty()) {
        QCOMPARE(shown, printed);
        return;
    }
    // A piece without a break: its leading characters, as many as fit, none changed.
    QVERIFY2(shown.size() > 1 && text.startsWith(shown), qPrintable(shown));
    const QFont font = pageFont(12, true);
    QVERIFY(advanceMm(shown, font) <= place.width());
    // The printed part fits and one more character would not, so it is the longest prefix
    // possible.
    QVERIFY(advanceMm(text.left(shown.size() + 1), font) > place.width());
}

void TestPage::emptyDateRightAligned() {
    Fixture f;
    f.contents.texts[SheetRow::BirthDate] = QStringLiteral("  /  /    ");
    f.update();
    const QList<pdf::Word> words = pdf::words(renderToPdf(f.report, dir_.filePath("date.pdf")));
    // The blanks between the slashes split them into separate words, so a single slash is looked
    // up.
    const pdf::Word* slashes = findWord(words, QStringLiteral("/"), 66.9);
    QVERIFY(slashes);
    // The four trailing blanks keep their room at the box's right edge.
    const double blanks = advanceMm(QStringLiteral("    "), pageFont(12, true));
    double right = 0;
    // Takes the rightmost word of the line. The limit of 120 mm leaves out the label, whose column
    // starts at 46 mm.
    for (const pdf::Word& w : words)
        if (std::abs(w.box.top() - 66.9) < 1 && w.box.left() > 120)
            right = std::max(right, w.box.right());
    QVERIFY2(std::abs(right - (177.5 - blanks)) < kTolerance, qPrintable(QString::number(right)));
}

// Both names are too long for their box and break at a blank, so a blank that was kept would push
// the visible text left of the edge.
void TestPage::brokenNameEndsAtTheEdge_data() {
    QTest::addColumn<bool>("surname"); // else the first name
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");
    QTest::newRow("surname") << true << "JEAN-PHILIPPE DE LA ROCHEFOUCAULD"
                             << "JEAN-PHILIPPE DE LA";
    QTest::newRow("first name") << false << "Marie Dominique Françoise Amélie"
                                << "Marie Dominique";
}

// A name broken at a blank ends at the box's right edge, 177.5 mm, as every other value
// does: the blank it breaks at is not printed.
void TestPage::brokenNameEndsAtTheEdge() {
    QFETCH(bool, surname);
    QFETCH(QString, text);
    QFETCH(QString, printed);
    Fixture f;
    f.contents.texts[surname ? SheetRow::Surname : SheetRow::FirstName] = text;
    f.update();
    const TextBox* box = reportTextBox(f.report, surname ? "surname" : "firstName");
    const QList<pdf::Word> words = pdf::words(renderToPdf(
        f.report, dir_.filePath(QTest::currentDataTag() + QStringLiteral("-edge.pdf"))));
    QStringList seen;
    double right = 0;
    for (const pdf::Word& w : words) {
        if (std::abs(w.box.top() - box->box().top()) < 1 && w.box.left() > 120) {
            seen << w.text;
            right = std::max(right, w.box.right());
        }
    }
    // The words are checked first, because the right edge means something only if the line was
    // broken where expected.
    QCOMPARE(seen.join(QLatin1Char(' ')), printed);
    // A blank of this font is 1.2 mm wide.
    QVERIFY2(std::abs(right - 177.5) < 0.2, qPrintable(QString::number(right)));
}

// Pixels of the page at 100 dpi: the side bands, the header picture's ground and green
// letters, the charts' dark title bands on white panels.
void TestPage::bandsPictureAndCharts() {
    Fixture f;
    const QImage page = pdf::image(renderToPdf(f.report, dir_.filePath("pixels.pdf")), 100);
    QVERIFY(!page.isNull());
    const auto at = [&page](double xMm, double yMm) {
        // Turns millimetres into pixels of about a quarter millimetre and rounds down: 17 mm gives
        // 66.9 and so column 66.
        return page.pixelColor(int(xMm / 25.4 * 100), int(yMm / 25.4 * 100));
    };
    QVERIFY(near(at(17, 30), QColor(palette::kPageHeaderBand), 7));
    QVERIFY(near(at(17, 200), QColor(palette::kPageSideBar), 7));
    QVERIFY(near(at(17, 287), QColor(palette::kPageSideBar), 7)); // the bar reaches 287.5 mm
    QVERIFY(near(at(5, 100), QColor(palette::kPaper), 7));        // outside the band
    QVERIFY(near(at(51, 15), QColor(palette::kPaper), 7));        // the picture's ground
    int green = 0;
    // Samples one line across the picture every half millimetre, 245 points in all. A point counts
    // when green exceeds red by more than 30, so white and grey never do.
    for (double x = 50.5; x < 173; x += 0.5) {
        const QColor c = at(x, 26);
        green += c.green() > c.red() + 30 ? 1 : 0;
    }
    QVERIFY2(green > 20, qPrintable(QString::number(green)));
    // The left edges of the two charts. The same offsets are tested in both, so both have to be
    // drawn and in the same way.
    for (double left : {45.7, 113.7}) {
        QVERIFY(near(at(left + 3, 87.5), QColor(palette::kChartTitleBand), 7));
        QVERIFY(near(at(left + 2, 150), QColor(palette::kPaperChartPanel), 7));
    }
}

void TestPage::samePageTwice() {
    Fixture f;
    const QString one = renderToPdf(f.report, dir_.filePath("one.pdf"));
    // Copying the charts again between the two renderings must leave no trace, such as doubled
    // bars or shifted marks.
    f.report.copyCharts();
    const QString two = renderToPdf(f.report, dir_.filePath("two.pdf"));
    const QList<pdf::Word> a = pdf::words(one);
    const QList<pdf::Word> b = pdf::words(two);
    // Equal sizes are needed before b is indexed with a's positions. Comparing words first also
    // tells more on failure than two differing images.
    QCOMPARE(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        QCOMPARE(a[i].text, b[i].text);
        QCOMPARE(a[i].box, b[i].box);
    }
    // The pictures are compared and not the bytes of the files, because a PDF also records when it
    // was created.
    QCOMPARE(pdf::image(one, 100), pdf::image(two, 100));
}

QTEST_MAIN(TestPage)
#include "tst_page.moc"
