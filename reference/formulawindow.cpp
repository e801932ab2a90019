/*
 * Shows the card of formulas, units and limits as fixed texts; nothing is calculated here, so a
 * coefficient changed in a caption alters only what is read. The constructor gives the base class
 * the title and size, and buildContents then fills the window from the kCaptions table. A new text
 * needs only a row there, with one of the colours and alignments named above the table.
 */
#include "reference/formulawindow.h"

#include "product/palette.h"
#include "widgets/picture.h"

namespace talviren {
namespace {

// For the titles of the card's sections, the units' title among them; the two authors' formula
// titles take kFormula instead.
constexpr QRgb kHeading = palette::kFormulaHeading;
constexpr QRgb kFormula = palette::kFormulaText;
constexpr QRgb kUnit = palette::kFormulaUnit;
constexpr QRgb kLimit = palette::kFormulaLimit;
constexpr Qt::Alignment kLeftTop = Qt::AlignLeft | Qt::AlignTop;
// Centres a text in its box's height, so the small 11-pixel titles sit in the middle of their
// 20-pixel boxes.
constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRightTop = Qt::AlignRight | Qt::AlignTop;
// The units form a column with one right edge, whatever their box's width: 486 + 211, 400 + 297
// and 440 + 257 all make 697, as does the 548 + 149 of their heading. A box that is widened must
// move left by as much to stay in line.
constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;

// In order of their top edge.
constexpr CaptionPlace kCaptions[] = {
    {"waterHeading", "Evaluation de l' eau corporelle totale", 23, 100, 394, 22, 21, false,
     kHeading, kLeftTop},
    {"humeHeading", "Formule de HUME", 26, 127, 135, 20, 11, true, kFormula, kLeftCentred},
    {"humeMen", "Eau totale Hommes = - 14,012934 + ( 0,296785 x Poids ) + ( 0,194786 x Taille )",
     24, 144, 673, 19, 16, true, kFormula, kLeftCentred},
    {"humeWomen", "Eau totale Femmes = - 35,270121 + ( 0,183809 x Poids ) + ( 0,34454 x Taille )",
     24, 160, 577, 19, 16, true, kFormula, kLeftCentred},
    {"watsonHeading", "Formule de WATSON", 26, 183, 223, 20, 11, true, kFormula, kLeftCentred},
    {"watsonMen",
     "Eau totale Hommes = 2,447 + ( 0,3362 x Poids ) + ( 0,1074 x Taille ) - ( 0,09516 x Age )", 24,
     200, 673, 19, 16, true, kFormula, kLeftCentred},
    {"watsonWomen", "Eau totale Femmes = - 2,097 + ( 0,2466 x Poids ) + ( 0,1069 x Taille )", 24,
     216, 529, 19, 16, true, kFormula, kLeftCentred},
    {"leanMassHeading", "Evaluation de la masse maigre non hydrique", 23, 244, 458, 22, 21, false,
     kHeading, kLeftTop},
    {"leanMassFormula", "Masse maigre = Eau totale / 0,73   ", 24, 272, 265, 19, 16, true, kFormula,
     kLeftCentred},
    {"unitsHeading", "Unités de mesure", 548, 284, 149, 22, 19, false, kHeading, kRightTop,
     CaptionPlace::ToTextFromRight},
    {"fatMassHeading", "Evaluation de la masse grasse totale", 23, 300, 458, 22, 21, false,
     kHeading, kLeftTop},
    {"ageUnit", "Age : ans", 486, 304, 211, 22, 16, true, kUnit, kRightCentred},
    {"weightUnit", "Poids : kg", 486, 323, 211, 22, 16, true, kUnit, kRightCentred},
    {"fatMassFormula", "Masse grasse = Poids corporel - Masse maigre - Eau totale", 24, 328, 449,
     19, 16, true, kFormula, kLeftCentred},
    {"waterUnit", "Eau corporelle totale : kg", 400, 341, 297, 22, 16, true, kUnit, kRightCentred},
    {"leanMassUnit", "Masse maigre non hydrique : kg", 440, 360, 257, 22, 16, true, kUnit,
     kRightCentred},
    {"fatMassUnit", "Masse grasse totale : kg", 440, 379, 257, 22, 16, true, kUnit, kRightCentred},
    {"menLimit", "Le pourcentage de masse grasse est inférieur à 25 % chez l' homme adulte", 23,
     412, 666, 22, 19, false, kLimit, kLeftTop},
    {"womenLimit", "Il est inférieur à 30 % chez la femme adulte", 23, 436, 666, 22, 19, false,
     kLimit, kLeftTop},
};

} // namespace

// The title, "FormuleForm", is the text task bars and window lists show for the window.
FormulaWindow::FormulaWindow(QWidget* parent)
    : ReferenceWindow(QStringLiteral("FormuleForm"), QSize(722, 490), parent) {
    // A name for lookups in code, such as findChild, apart from the title that users see.
    setObjectName(QStringLiteral("formulaWindow"));
}

FormulaWindow::~FormulaWindow() = default;

// Controls added later lie over earlier ones, so the disc goes first: it starts at (201, 130), in
// the midst of the formulas, and would cover them if it were added after the captions.
void FormulaWindow::buildContents() {
    // Bottom to top: the disc, the captions, the header band with its logo.
    addDisc(QStringLiteral(":/pictures/disc-formules.svg"), QPoint(201, 130));
    addCaptions(kCaptions);
    // As wide as the window and 85 pixels high, the band ends 15 pixels above the first caption,
    // whose top is at 100.
    addHeader(QRect(0, 0, 722, 85), QStringLiteral(":/pictures/logo-formules.svg"),
              QPoint(177, 10));
}

} // namespace talviren
