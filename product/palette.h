#pragma once
// The program's colours, each named once by the role it plays: every window, chart and the
// printed page take their colours from here by these names. Two roles that look alike today
// keep two names, so that one can change without the other. The widget and chart kits keep
// their own looks (the flat fields' border, the arrows, the bars' white gradient foot).

#include <QRgb>

namespace talviren::palette {

// The header band of every window: the main window, the formula card, the About window.
inline constexpr QRgb kHeaderBand = qRgb(177, 202, 147);

// The main window.
inline constexpr QRgb kMainWindow = qRgb(77, 77, 57);
inline constexpr QRgb kMainWindowText = qRgb(0, 0, 0); // what the window hands its children
inline constexpr QRgb kButtonCaption = qRgb(255, 255, 255);
inline constexpr QRgb kFooterText = qRgb(255, 255, 232); // the credit line and the e-mail link
inline constexpr QRgb kFooterLinkHover = qRgb(255, 255, 128);
// The line across the window that says it closes once the print has gone.
inline constexpr QRgb kClosingNotice = qRgb(177, 202, 147);
inline constexpr QRgb kClosingNoticeText = qRgb(0, 0, 0);

// The patient sheet.
inline constexpr QRgb kSheetCaption = qRgb(255, 255, 255); // captions and units
inline constexpr QRgb kSheetHeading = qRgb(255, 209, 87);  // the formulas' headings
inline constexpr QRgb kTextField = qRgb(255, 255, 255);    // names, dates, results
inline constexpr QRgb kChoiceField = qRgb(255, 248, 179);  // sex, height, weight

// The result charts on the screen.
inline constexpr QRgb kChartPanel = qRgb(77, 77, 57);
inline constexpr QRgb kChartTitleBand = qRgb(77, 77, 57);
inline constexpr QRgb kChartTitle = qRgb(255, 255, 255);
inline constexpr QRgb kChartAxisLabels = qRgb(255, 255, 255); // "MAIGRE", "EAU", "GRASSE"
inline constexpr QRgb kMarkBackground = qRgb(255, 255, 183);
inline constexpr QRgb kMarkFrame = qRgb(0, 0, 0);
inline constexpr QRgb kMarkText = qRgb(0, 0, 0);
inline constexpr QRgb kMarkArrow = qRgb(255, 255, 255);
inline constexpr QRgb kDryLeanMassBar = qRgb(255, 128, 0); // "MAIGRE"
inline constexpr QRgb kWaterBar = qRgb(255, 128, 128);     // "EAU"
inline constexpr QRgb kFatMassBar = qRgb(168, 0, 0);       // "GRASSE"

// The result charts as the printed page shows them; the rest is the screen's.
inline constexpr QRgb kPaperChartPanel = qRgb(255, 255, 255);
inline constexpr QRgb kPaperChartAxisLabels = qRgb(0, 0, 0);

// The printed page.
inline constexpr QRgb kPaper = qRgb(255, 255, 255); // the band, and under every box
inline constexpr QRgb kPageText = qRgb(0, 0, 0);
inline constexpr QRgb kPageHeaderBand = qRgb(177, 202, 147);
inline constexpr QRgb kPageSideBar = qRgb(77, 77, 57);

// The reference windows: the formula card and the About window.
inline constexpr QRgb kReferenceWindow = qRgb(140, 132, 104);
inline constexpr QRgb kFormulaHeading = qRgb(255, 248, 179);
inline constexpr QRgb kFormulaText = qRgb(255, 255, 255); // the formulas and their headings
inline constexpr QRgb kFormulaUnit = qRgb(177, 202, 147);
inline constexpr QRgb kFormulaLimit = qRgb(255, 209, 87); // the fat percentage's limits
inline constexpr QRgb kAboutText = qRgb(255, 255, 255);   // the credit, profession, captions
inline constexpr QRgb kAboutAuthorName = qRgb(255, 248, 179);
inline constexpr QRgb kAboutQualifications = qRgb(255, 255, 255); // the fading line
inline constexpr QRgb kAboutLink = qRgb(255, 255, 255);
inline constexpr QRgb kAboutLinkHover = qRgb(255, 209, 87);

} // namespace talviren::palette
