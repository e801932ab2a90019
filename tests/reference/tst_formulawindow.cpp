// The formula card: its captions and their places under several locales, its pictures in
// pixels, its stacking, and how it closes (right click anywhere, the context-menu key) and
// does not (left clicks, other keys).

#include "desktop/fonts.h"
#include "product/palette.h"
#include "reference/formulawindow.h"

#include "../support/windowclicks.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>

using namespace talviren;

namespace {

// QColor forms of the palette values, so that pixels read from a snapshot and palette roles
// compare directly with them.
const QColor kWindow(palette::kReferenceWindow);
const QColor kBand(palette::kHeaderBand);

// One label the card has to contain. name is the object name it is looked up by, text is UTF-8 and
// place is in the card's own coordinates, because the captions are direct children of the card.
struct Caption {
    const char* name;
    const char* text;
    QRect place;
    // In pixels, not points, so the expected size stays the same whatever the screen's resolution.
    int pixelSize;
    bool bold;
    QColor colour;
    Qt::Alignment alignment;
};

const QColor kHeading(palette::kFormulaHeading);
const QColor kWhite(palette::kFormulaText);
const QColor kUnit(palette::kFormulaUnit);
const QColor kLimit(palette::kFormulaLimit);
// captions() compares the whole set of alignment flags, so each constant has to give both the
// horizontal and the vertical part.
const Qt::Alignment kLT = Qt::AlignLeft | Qt::AlignTop;
const Qt::Alignment kLC = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRC = Qt::AlignRight | Qt::AlignVCenter;

// The card as it should read. The units heading sizes itself to its text (right edge 697).
const Caption kCard[] = {
    {"waterHeading",
     "Evaluation de l' eau corporelle totale",
     {23, 100, 394, 22},
     21,
     false,
     kHeading,
     kLT},
    {"humeHeading", "Formule de HUME", {26, 127, 135, 20}, 11, true, kWhite, kLC},
    {"humeMen",
     "Eau totale Hommes = - 14,012934 + ( 0,296785 x Poids ) + ( 0,194786 x Taille )",
     {24, 144, 673, 19},
     16,
     true,
     kWhite,
     kLC},
    {"humeWomen",
     "Eau totale Femmes = - 35,270121 + ( 0,183809 x Poids ) + ( 0,34454 x Taille )",
     {24, 160, 577, 19},
     16,
     true,
     kWhite,
     kLC},
    {"watsonHeading", "Formule de WATSON", {26, 183, 223, 20}, 11, true, kWhite, kLC},
    {"watsonMen",
     "Eau totale Hommes = 2,447 + ( 0,3362 x Poids ) + ( 0,1074 x Taille ) - ( 0,09516 x Age )",
     {24, 200, 673, 19},
     16,
     true,
     kWhite,
     kLC},
    {"watsonWomen",
     "Eau totale Femmes = - 2,097 + ( 0,2466 x Poids ) + ( 0,1069 x Taille )",
     {24, 216, 529, 19},
     16,
     true,
     kWhite,
     kLC},
    {"leanMassHeading",
     "Evaluation de la masse maigre non hydrique",
     {23, 244, 458, 22},
     21,
     false,
     kHeading,
     kLT},
    {"leanMassFormula",
     "Masse maigre = Eau totale / 0,73   ",
     {24, 272, 265, 19},
     16,
     true,
     kWhite,
     kLC},
    {"unitsHeading",
     "Unités de mesure",
     {548, 284, 149, 22},
     19,
     false,
     kHeading,
     Qt::AlignRight | Qt::AlignTop},
    {"fatMassHeading",
     "Evaluation de la masse grasse totale",
     {23, 300, 458, 22},
     21,
     false,
     kHeading,
     kLT},
    {"ageUnit", "Age : ans", {486, 304, 211, 22}, 16, true, kUnit, kRC},
    {"weightUnit", "Poids : kg", {486, 323, 211, 22}, 16, true, kUnit, kRC},
    {"fatMassFormula",
     "Masse grasse = Poids corporel - Masse maigre - Eau totale",
     {24, 328, 449, 19},
     16,
     true,
     kWhite,
     kLC},
    {"waterUnit", "Eau corporelle totale : kg", {400, 341, 297, 22}, 16, true, kUnit, kRC},
    {"leanMassUnit", "Masse maigre non hydrique : kg", {440, 360, 257, 22}, 16, true, kUnit, kRC},
    {"fatMassUnit", "Masse grasse totale : kg", {440, 379, 257, 22}, 16, true, kUnit, kRC},
    {"menLimit",
     "Le pourcentage de masse grasse est inférieur à 25 % chez l' homme adulte",
     {23, 412, 666, 22},
     19,
     false,
     kLimit,
     kLT},
    {"womenLimit",
     "Il est inférieur à 30 % chez la femme adulte",
     {23, 436, 666, 22},
     19,
     false,
     kLimit,
     kLT},
};

} // namespace

// init() and cleanup() run around every test function and every data row, so each one starts with
// a new card that is neither built nor shown. A test that needs the children calls ensureBuilt(),
// and one that needs pixels or clicks calls showCard().
class TestFormulaWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void window();
    void builtOnFirstShowing();
    // QtTest pairs the functions by name: captions_data() fills a table and captions() then runs
    // once for each row of it.
    void captions_data();
    void captions();
    void mendedWatsonLineForMen();
    void stacking();
    void pictures();

    void rightClickCloses_data();
    void rightClickCloses();
    void leftClickChangesNothing_data();
    void leftClickChangesNothing();
    void keys_data();
    void keys();
    void sameContentSamePlaceEachTime();

private:
    // Returns false if the window is not exposed before the wait times out, so callers wrap it in
    // QVERIFY and stop there. Clicks sent to the window handle need a window that is really up.
    bool showCard() {
        card_->show();
        return QTest::qWaitForWindowExposed(card_);
    }
    // grab() renders the card and its children off screen, so other windows covering the card do
    // not matter. The fixed pixel positions used below match widget coordinates at a device pixel
    // ratio of 1.
    QImage snapshot() { return card_->grab().toImage(); }

    // The card has no parent, so the test owns it. Whoever replaces it, as captions() does, must
    // leave exactly one valid card for cleanup() to delete.
    FormulaWindow* card_ = nullptr;
};

void TestFormulaWindow::init() {
    card_ = new FormulaWindow;
}

// Runs after a failed check too, so the locale that captions() makes the default never leaks into
// the next row or test.
void TestFormulaWindow::cleanup() {
    delete card_;
    card_ = nullptr;
    QLocale::setDefault(QLocale::c());
}

// Looks at the card straight after construction, so all of this must be set by the constructor and
// not left to the later building of the children.
void TestFormulaWindow::window() {
    QCOMPARE(card_->size(), QSize(722, 490));
    // A bitwise test, because the flags also hold the window type and possibly other hints. An
    // equality check would fail on those.
    QVERIFY(card_->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(card_->isModal());
    QCOMPARE(card_->windowTitle(), QStringLiteral("FormuleForm"));
    QCOMPARE(card_->palette().color(QPalette::Window), kWindow);
    QVERIFY(!card_->isVisible());
}

void TestFormulaWindow::builtOnFirstShowing() {
    QVERIFY(!card_->isBuilt());
    QVERIFY(card_->findChildren<QLabel*>().isEmpty());
    QVERIFY(showCard());
    QVERIFY(card_->isBuilt());
    // findChildren() searches at every depth and the count must match exactly, so an extra label
    // fails here even though the table does not know its name.
    QCOMPARE(card_->findChildren<QLabel*>().size(), int(std::size(kCard)));
    // isVisible() is true only when a widget and all its ancestors are shown, so this loop has to
    // come after showCard().
    for (QWidget* child : card_->findChildren<QWidget*>()) {
        QVERIFY2(child->isVisible(), qPrintable(child->objectName()));
    }
}

// The rows differ in how numbers are written: English uses a decimal point, French and German a
// comma. A caption that formatted its numbers through the locale would fail in at least one row.
void TestFormulaWindow::captions_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
}

void TestFormulaWindow::captions() {
    QFETCH(QLocale, locale);
    // The card from init() was constructed under the earlier default locale. It is replaced so
    // that construction and building both happen under the row's locale.
    delete card_;
    QLocale::setDefault(locale);
    card_ = new FormulaWindow;
    card_->setLocale(locale);
    // Creates the children without showing the window. Geometry, fonts and palettes can be read
    // without one.
    card_->ensureBuilt();
    for (const Caption& c : kCard) {
        auto* label = card_->findChild<QLabel*>(QString::fromLatin1(c.name));
        // QVERIFY2 leaves the function on failure, which protects the lines below from a null
        // label and names the missing caption.
        QVERIFY2(label, c.name);
        // The texts are fixed captions: decimal commas whatever the locale.
        QCOMPARE(label->text(), QString::fromUtf8(c.text));
        // pixelSize() returns -1 for a font set in points, so this also checks that the size was
        // given in pixels.
        QCOMPARE(label->font().pixelSize(), c.pixelSize);
        QCOMPARE(label->font().bold(), c.bold);
        // Compares the requested family list, not the font finally chosen, so the result does not
        // depend on which fonts are installed.
        QCOMPARE(label->font().families(), talviren::arialFont(c.pixelSize).families());
        QCOMPARE(label->palette().color(QPalette::WindowText), c.colour);
        QCOMPARE(label->alignment(), c.alignment);
        QCOMPARE(label->wordWrap(), false);
        // The default, AutoText, would let QLabel decide from the content whether a caption is
        // rich text.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // A label that filled its background would cover the disc lying beneath it.
        QVERIFY(!label->autoFillBackground());
        // This width follows the font in use, so it is checked against the font's metrics. The
        // other captions have fixed rectangles.
        if (QLatin1String(c.name) == QLatin1String("unitsHeading")) {
            // Sized to its text, its right edge kept.
            const QFontMetrics metrics(label->font());
            // QRect::right() is left + width - 1, so 548 + 149 puts the edge at 697 while right()
            // gives 696. Both sides use the same call, so the comparison holds.
            QCOMPARE(label->geometry().right(), c.place.right());
            QCOMPARE(label->width(), metrics.horizontalAdvance(label->text()));
            QCOMPARE(label->height(), metrics.height());
        } else {
            QCOMPARE(label->geometry(), c.place);
        }
    }
}

void TestFormulaWindow::mendedWatsonLineForMen() {
    // Every man's Watson water uses the men's formula, so the card shows it, in the gap
    // under the Watson heading and above the women's line.
    card_->ensureBuilt();
    auto* men = card_->findChild<QLabel*>(QStringLiteral("watsonMen"));
    auto* heading = card_->findChild<QLabel*>(QStringLiteral("watsonHeading"));
    auto* women = card_->findChild<QLabel*>(QStringLiteral("watsonWomen"));
    QVERIFY(men && heading && women);
    // Only the tops are compared, because the rectangles overlap. The heading runs from 183 to 203
    // and the men's line starts at 200; that line reaches 219 and the women's starts at 216.
    QVERIFY(men->geometry().top() > heading->geometry().top());
    QVERIFY(men->geometry().top() < women->geometry().top());
    QVERIFY(showCard());
    const QImage image = snapshot();
    // Its text is drawn in white inside its rectangle and reaches the "Age" at its end.
    const ColourInk ink = inkOfColour(image, kWhite, men->geometry());
    QVERIFY(ink.count > 200);
    // The rectangle starts at x 24 and is 673 wide, so ink past 600 lies in its last stretch and
    // shows that the end of the formula is drawn.
    QVERIFY2(ink.bounds.right() > 600, qPrintable(QString::number(ink.bounds.right())));
}

void TestFormulaWindow::stacking() {
    card_->ensureBuilt();
    // Qt keeps child widgets in stacking order, so a later index means drawn above. raise() and
    // lower() change the order of this same list.
    const QObjectList children = card_->children();
    const auto indexOf = [&](const char* name) {
        // A name that is not found gives a null pointer and so index -1. A missing caption or
        // header then fails the comparisons below, since no valid index is less than -1.
        return children.indexOf(card_->findChild<QWidget*>(QString::fromLatin1(name)));
    };
    // Bottom to top: the disc, the captions, the header band.
    const auto firstControl = std::find_if(children.begin(), children.end(),
                                           [](QObject* o) { return o->isWidgetType(); });
    // The list may also hold objects that are not widgets, hence the search for the first widget.
    // This check also catches a missing disc, whose index of -1 would pass every comparison in the
    // loop.
    QCOMPARE(children.indexOf(*firstControl), indexOf("disc"));
    for (const Caption& c : kCard) {
        QVERIFY(indexOf("disc") < indexOf(c.name));
        QVERIFY(indexOf(c.name) < indexOf("header"));
    }
    // The point lies in both rectangles: the disc covers x 201 to 521 and y 130 to 450, humeMen x
    // 24 to 697 and y 144 to 163. The upper one must be found.
    QCOMPARE(controlAt(card_, QPoint(300, 150)), QStringLiteral("humeMen")); // over the disc
}

void TestFormulaWindow::pictures() {
    QVERIFY(showCard());
    const QImage image = snapshot();
    auto* logo = card_->findChild<QWidget*>(QStringLiteral("logo"));
    auto* disc = card_->findChild<QWidget*>(QStringLiteral("disc"));
    QVERIFY(logo && disc);
    QCOMPARE(logo->geometry(), QRect(177, 10, 367, 65));
    QCOMPARE(disc->geometry(), QRect(201, 130, 320, 320));
    // A screen reader hears the logo as the product's name.
    QAccessibleInterface* logoFace = QAccessible::queryAccessibleInterface(logo);
    // QAccessible keeps ownership of the interface it returns, so the test does not delete it.
    QCOMPARE(logoFace->role(), QAccessible::Graphic);
    QCOMPARE(logoFace->text(QAccessible::Name), QStringLiteral("TALVIREN"));
    // The band, and the logo's letters standing directly on it: no ground of their own.
    QCOMPARE(image.pixelColor(5, 5), kBand);
    // These two points fix the extent of the band. Column 721 is the last of the 722, row 84 the
    // last of the band and row 85 the first below it.
    QCOMPARE(image.pixelColor(721, 84), kBand);
    QCOMPARE(image.pixelColor(0, 85), kWindow);
    // geometry() is relative to the logo's parent. mapTo() gives the rectangle in the card's
    // coordinates, which are those of the image, even if the logo sits inside another widget.
    const LogoPixels letters =
        logoPixels(image, QRect(logo->mapTo(card_, QPoint()), logo->size()), kBand);
    QVERIFY(letters.cornersOnBand);
    QVERIFY2(letters.green > 2000, qPrintable(QString::number(letters.green)));
    QCOMPARE(letters.black, 0);
    // The disc: lighter at the top, darker at the bottom, corners near the window's colour.
    const QColor top = image.pixelColor(361, 140);
    // x 361 is the disc's middle, 201 + 160. Rows 140 and 440 lie 10 pixels inside its top and
    // bottom, 130 and 450.
    const QColor bottom = image.pixelColor(361, 440);
    QVERIFY(top.lightness() > bottom.lightness() + 10);
    // Both points sit just inside corners of the disc's square, where a circle inscribed in it
    // does not reach.
    for (QPoint corner : {QPoint(203, 132), QPoint(519, 448)}) {
        const QColor c = image.pixelColor(corner);
        // The tolerance differs by channel: red and green may be off by 3, blue by 8, so a blue of
        // 103 to 119 passes.
        QVERIFY(qAbs(c.red() - 138) <= 3 && qAbs(c.green() - 132) <= 3 &&
                qAbs(c.blue() - 111) <= 8);
    }
}

// Each row gives a point in window coordinates and the control expected there. The points avoid
// overlaps: (300, 400) is on the disc where no caption covers it, and (20, 40) is on the band left
// of the logo, which starts at x 177.
void TestFormulaWindow::rightClickCloses_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("control");
    QTest::newRow("background") << QPoint(10, 470) << "window";
    QTest::newRow("heading") << QPoint(40, 108) << "waterHeading";
    QTest::newRow("formula") << QPoint(60, 152) << "humeMen";
    QTest::newRow("Watson men's line") << QPoint(60, 208) << "watsonMen";
    QTest::newRow("unit") << QPoint(680, 390) << "fatMassUnit";
    QTest::newRow("limit") << QPoint(60, 444) << "womenLimit";
    QTest::newRow("picture") << QPoint(300, 400) << "disc";
    QTest::newRow("header band") << QPoint(20, 40) << "header";
    QTest::newRow("logo") << QPoint(360, 40) << "logo";
}

// This slot has the same name as the global helper it calls. Without the leading :: the name would
// resolve to the slot itself, which takes no arguments.
void TestFormulaWindow::rightClickCloses() {
    QFETCH(QPoint, at);
    QFETCH(QString, control);
    QVERIFY(showCard());
    ::rightClickCloses(card_, at, control);
}

// Uses the same points as the right clicks. The control column is filled too, but the left click
// test does not fetch it.
void TestFormulaWindow::leftClickChangesNothing_data() {
    rightClickCloses_data();
}

void TestFormulaWindow::leftClickChangesNothing() {
    QFETCH(QPoint, at);
    QVERIFY(showCard());
    const QImage before = snapshot();
    clickThroughWindow(card_, Qt::LeftButton, at);
    // A double click reaches widgets as an event of its own, so single clicks alone would not
    // cover it. Sending it to the window handle lets Qt find the widget under the point.
    QTest::mouseDClick(card_->windowHandle(), Qt::LeftButton, {}, at);
    // Lets a queued close or repaint take effect before the card is checked.
    QCoreApplication::processEvents();
    // Needed beside the image comparison, because grab() renders a hidden widget as well and would
    // not reveal that the card had closed.
    QVERIFY(card_->isVisible());
    QCOMPARE(snapshot(), before);
}

void TestFormulaWindow::keys_data() {
    addClosingKeyRows();
}

void TestFormulaWindow::keys() {
    QVERIFY(showCard());
    // Reads the columns that addClosingKeyRows() set up, so the two helpers have to agree on
    // column names and types.
    pressTheRowsKey(card_);
}

void TestFormulaWindow::sameContentSamePlaceEachTime() {
    QVERIFY(showCard());
    const QPoint place = card_->pos();
    const QPoint screenCentre = card_->screen()->availableGeometry().center();
    // Halving an odd width or height can move the centre by a pixel on each axis, so a distance of
    // 2 is allowed.
    QVERIFY((card_->frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    const QImage first = snapshot();
    clickThroughWindow(card_, Qt::RightButton, QPoint(10, 470));
    // Polls until the card is hidden, because the close may arrive only after events have been
    // processed.
    QTRY_VERIFY(!card_->isVisible());
    // Shows the same object again, so closing must hide the card and not delete it. The second
    // showing must keep the first one's place and content.
    QVERIFY(showCard());
    QCOMPARE(card_->pos(), place);
    QCOMPARE(snapshot(), first);
}

QTEST_MAIN(TestFormulaWindow)
#include "tst_formulawindow.moc"
