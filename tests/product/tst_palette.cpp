// The program's look: every colour of the palette, by its role. The other tests probe with
// these names; this one pins what each is.

#include "product/palette.h"

#include <QColor>
#include <QTest>

using namespace talviren;

// Checks the palette's constants one at a time against red, green and blue values written out as
// plain numbers, so a changed shade fails here until its row is changed too. Qt Test first calls
// the slot ending in _data to fill a table, then runs the slot of the same name once for each row.
// The two share nothing but that table: the column names and types declared by the one are what
// the other fetches by.
class TestPalette : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void colours_data();
    void colours();
};

void TestPalette::colours_data() {
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QColor>("expected");
    // Values go in by the column order declared above: the constant first, the expected colour
    // second. The role becomes the row's tag, which a failure report prints, so it tells apart
    // roles that share a colour.
    const auto row = [](const char* role, QRgb colour, int r, int g, int b) {
        QTest::newRow(role) << colour << QColor(r, g, b);
    };
    // clang-format off
    row("header band",                palette::kHeaderBand,           177, 202, 147);
    row("main window",                palette::kMainWindow,            77,  77,  57);
    row("main window text",           palette::kMainWindowText,         0,   0,   0);
    row("button caption",             palette::kButtonCaption,        255, 255, 255);
    row("footer text",                palette::kFooterText,           255, 255, 232);
    row("footer link under pointer",  palette::kFooterLinkHover,      255, 255, 128);
    row("closing notice",             palette::kClosingNotice,        177, 202, 147);
    row("closing notice text",        palette::kClosingNoticeText,      0,   0,   0);
    row("sheet caption",              palette::kSheetCaption,         255, 255, 255);
    row("sheet heading",              palette::kSheetHeading,         255, 209,  87);
    row("text field",                 palette::kTextField,            255, 255, 255);
    row("choice field",               palette::kChoiceField,          255, 248, 179);
    row("chart panel",                palette::kChartPanel,            77,  77,  57);
    row("chart title band",           palette::kChartTitleBand,        77,  77,  57);
    row("chart title",                palette::kChartTitle,           255, 255, 255);
    row("chart axis labels",          palette::kChartAxisLabels,      255, 255, 255);
    row("mark background",            palette::kMarkBackground,       255, 255, 183);
    row("mark frame",                 palette::kMarkFrame,              0,   0,   0);
    row("mark text",                  palette::kMarkText,               0,   0,   0);
    row("mark arrow",                 palette::kMarkArrow,            255, 255, 255);
    row("dry lean mass bar",          palette::kDryLeanMassBar,       255, 128,   0);
    row("water bar",                  palette::kWaterBar,             255, 128, 128);
    row("fat mass bar",               palette::kFatMassBar,           168,   0,   0);
    row("paper chart panel",          palette::kPaperChartPanel,      255, 255, 255);
    row("paper chart axis labels",    palette::kPaperChartAxisLabels,   0,   0,   0);
    row("paper",                      palette::kPaper,                255, 255, 255);
    row("page text",                  palette::kPageText,               0,   0,   0);
    row("page header band",           palette::kPageHeaderBand,       177, 202, 147);
    row("page side bar",              palette::kPageSideBar,           77,  77,  57);
    row("reference window",           palette::kReferenceWindow,      140, 132, 104);
    row("formula heading",            palette::kFormulaHeading,       255, 248, 179);
    row("formula text",               palette::kFormulaText,          255, 255, 255);
    row("formula unit",               palette::kFormulaUnit,          177, 202, 147);
    row("formula limit",              palette::kFormulaLimit,         255, 209,  87);
    row("About text",                 palette::kAboutText,            255, 255, 255);
    row("About author name",          palette::kAboutAuthorName,      255, 248, 179);
    row("About qualifications",       palette::kAboutQualifications,  255, 255, 255);
    row("About link",                 palette::kAboutLink,            255, 255, 255);
    row("About link under pointer",   palette::kAboutLinkHover,       255, 209,  87);
    // clang-format on
}

void TestPalette::colours() {
    // Name and type must match the column as declared; a mismatch shows up only when the test
    // runs, not when it compiles.
    QFETCH(QRgb, colour);
    QFETCH(QColor, expected);
    // A QColor made from a QRgb ignores the alpha byte and is opaque, as is one made from three
    // numbers, so this compares red, green and blue only.
    QCOMPARE(QColor(colour), expected);
}

// No application object is created: colours built from numbers need neither a screen nor a running
// event loop.
QTEST_APPLESS_MAIN(TestPalette)
#include "tst_palette.moc"
