#pragma once
// The patient sheet, row by row: what each row holds, the kind of field that holds it, its
// caption and unit, its start values, where it stands on the main window and where the page
// prints it. The main window's sheet (assessment/patientsheet.h) builds its captions,
// fields, their accessible relations and its tab cycle from these tables; the report
// (report/report.h) builds its caption, value and unit boxes from them and is handed the
// rows' texts by their ids (SheetTexts).
//
// The rows stand in the order in which the sheet is filled, cleared and printed; the result
// rows among them in the order of the calculation's texts (ResultTexts::results of
// core/calculation.h). A caption is written as the window shows it, trailing blanks
// included; the page prints it without them, and screen readers read it so, followed by
// the formula of the row's group: "Eau corporelle totale (Hume)".

#include <QString>

#include <array>
#include <cstddef>
#include <iterator>

namespace talviren {

// What a row holds; the ids follow the rows of kSheetRows.
enum class SheetRow {
    Surname,
    FirstName,
    BirthDate,
    ExaminationDate,
    Sex,
    Height,
    Weight,
    HumeWater,
    HumeLeanMass,
    HumeFatMass,
    WatsonWater,
    WatsonLeanMass,
    WatsonFatMass,
};

// The kind of field that holds a row.
enum class SheetField {
    Capitals,    // a text field that shows and keeps its letters in capitals
    Text,        // a text field that keeps what is typed
    Date,        // the masked date field
    ShownDate,   // the masked date field, display-only
    Choice,      // the drop-down list of the sexes the formulas know
    WholeNumber, // the whole-number field with arrow buttons, nothing typed
    Result,      // a display-only text field that the calculation writes
};

// The patient's data, then each formula's results under its heading.
enum class SheetGroup { Patient, Hume, Watson };

// On the main window, in pixels from its top: the caption's and unit's top, the caption's
// width and the field's top. The columns are the window's (assessment/patientsheet.cpp).
struct SheetWindowPlace {
    int top;
    int captionWidth;
    int fieldTop;
};

// On the page, in millimetres from the sheet's top and left edges: the row's top, the
// caption box's width, the value box's left edge and width. The unit box, the caption's
// left edge and the boxes' heights are the page's (report/report.cpp).
struct SheetPagePlace {
    double top;
    double captionWidth;
    double valueLeft;
    double valueWidth;
};

struct SheetRowInfo {
    SheetRow row;
    // The objects' names: <name>Caption, <name>Unit and <name>Field on the window; the
    // boxes <name>Caption, <name> (the value) and <name>Unit on the page.
    const char* name;
    SheetField field;
    SheetGroup group;
    const char* caption; // UTF-8
    const char* unit;    // empty: none
    SheetWindowPlace window;
    SheetPagePlace page;
    // The field's text when the window is made (nullptr: the field's own), and after
    // "Nouveau" (nullptr: kept as it is; empty: emptied).
    const char* start;
    const char* cleared;
    // The limits of a whole number.
    int minimum = 0;
    int maximum = 0;
};

// A group's heading, above its first row: on the window at the caption's left edge, top
// and width in pixels; on the page at the caption's left edge and top in millimetres.
struct SheetHeading {
    SheetGroup group;
    const char* name; // on the window and on the page
    const char* caption;
    int top;
    int width;
    const char* pageCaption;
    double pageTop;
    const char* formula; // what screen readers hear after the captions of the group's rows
};

namespace sheetrows {
using enum SheetRow;
using enum SheetField;
using enum SheetGroup;

// clang-format off
inline constexpr SheetRowInfo kRows[] = {
//   row              name               field        group    caption                        unit  window          page                        start          "Nouveau" limits
    {Surname,         "surname",         Capitals,    Patient, "Nom",                         "",   {127,  63, 127}, {54.2,  53.2, 124.3, 53.2}, "COMPOSITION", ""},
    {FirstName,       "firstName",       Text,        Patient, "Prénom",                      "",   {151,  99, 151}, {60.5,  53.2, 124.3, 53.2}, "Rozoded",     ""},
    {BirthDate,       "birthDate",       Date,        Patient, "Date de naissance",           "",   {175,  99, 175}, {66.9,  53.2, 124.3, 53.2}, nullptr,       ""},
    {ExaminationDate, "examinationDate", ShownDate,   Patient, "Date de l' examen",           "",   {199,  99, 199}, {73.2,  53.2, 124.3, 53.2}, nullptr,       nullptr},
    {Sex,             "sex",             Choice,      Patient, "Sexe du sujet",               "",   {223,  99, 223}, {79.6,  53.2, 124.3, 53.2}, nullptr,       nullptr},
    {Height,          "height",          WholeNumber, Patient, "Taille",                      "cm", {248,  71, 247}, {185.4, 53.2, 130.7, 38.4}, "170",         "150", 30, 250},
    {Weight,          "weight",          WholeNumber, Patient, "Poids corporel",              "kg", {273,  99, 272}, {191.8, 53.2, 130.7, 38.4}, "70",          "50",   1, 200},
    {HumeWater,       "humeWater",       Result,      Hume,    "Eau corporelle totale",       "kg", {311, 167, 311}, {204.5, 53.2, 141.2, 27.8}, nullptr,       ""},
    {HumeLeanMass,    "humeLeanMass",    Result,      Hume,    "Masse maigre non hydrique ",  "kg", {335, 143, 335}, {210.8, 72.2, 141.2, 27.8}, nullptr,       ""},
    {HumeFatMass,     "humeFatMass",     Result,      Hume,    "Masse grasse totale",         "kg", {359, 159, 359}, {217.2, 65.4, 141.2, 27.8}, nullptr,       ""},
    {WatsonWater,     "watsonWater",     Result,      Watson,  "Eau corporelle totale ",      "kg", {399, 159, 399}, {229.9, 53.2, 141.2, 27.8}, nullptr,       ""},
    {WatsonLeanMass,  "watsonLeanMass",  Result,      Watson,  "Masse maigre non hydrique",   "kg", {423, 159, 423}, {236.2, 59.5, 141.2, 27.8}, nullptr,       ""},
    {WatsonFatMass,   "watsonFatMass",   Result,      Watson,  "Masse grasse totale",         "kg", {447, 127, 447}, {242.6, 59.5, 141.2, 27.8}, nullptr,       ""},
};

inline constexpr SheetHeading kHeadings[] = {
//   group   name             caption              top  width  page caption         page top  formula
    {Hume,   "humeHeading",   "Forrmule de Hume",  293, 207,   "Formule de HUME",   198.9,    "Hume"},
    {Watson, "watsonHeading", "Formule de Watson", 381, 135,   "Formule de WATSON", 224.3,    "Watson"},
};

// The fields' tab cycle, forward; the whole-number fields are outside it.
inline constexpr SheetRow kTabCycle[] = {
    Surname, FirstName, BirthDate, ExaminationDate, HumeWater, HumeLeanMass, HumeFatMass,
    WatsonLeanMass, WatsonFatMass, WatsonWater, Sex,
};
// clang-format on

constexpr bool rowsInIdOrder() {
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (kRows[i].row != SheetRow(i))
            return false;
    return true;
}
static_assert(rowsInIdOrder(), "each row of kRows stands at the index of its id");

constexpr std::size_t countOf(SheetField field) {
    std::size_t count = 0;
    for (const SheetRowInfo& row : kRows)
        count += row.field == field ? 1 : 0;
    return count;
}

} // namespace sheetrows

inline constexpr auto& kSheetRows = sheetrows::kRows;
inline constexpr auto& kSheetHeadings = sheetrows::kHeadings;
inline constexpr auto& kSheetTabCycle = sheetrows::kTabCycle;
inline constexpr std::size_t kSheetRowCount = std::size(sheetrows::kRows);
inline constexpr std::size_t kSheetResultCount = sheetrows::countOf(SheetField::Result);

constexpr const SheetRowInfo& sheetRow(SheetRow row) {
    return kSheetRows[static_cast<std::size_t>(row)];
}

// The heading of a group, or nullptr when it has none.
constexpr const SheetHeading* sheetHeading(SheetGroup group) {
    for (const SheetHeading& heading : kSheetHeadings)
        if (heading.group == group)
            return &heading;
    return nullptr;
}

// The heading that stands above row: the one of its group, when the row before is of
// another group. nullptr for the other rows.
constexpr const SheetHeading* sheetHeadingAbove(SheetRow row) {
    const std::size_t index = static_cast<std::size_t>(row);
    const SheetGroup group = kSheetRows[index].group;
    if (index > 0 && kSheetRows[index - 1].group == group)
        return nullptr;
    return sheetHeading(group);
}

// The caption as the page prints it and screen readers read it: without trailing blanks.
inline QString sheetPageCaption(const SheetRowInfo& row) {
    QString caption = QString::fromUtf8(row.caption);
    while (caption.endsWith(u' '))
        caption.chop(1);
    return caption;
}

// One text for each row, by its id.
class SheetTexts {
public:
    QString& operator[](SheetRow row) { return texts_[static_cast<std::size_t>(row)]; }
    const QString& operator[](SheetRow row) const { return texts_[static_cast<std::size_t>(row)]; }

private:
    std::array<QString, kSheetRowCount> texts_;
};

} // namespace talviren
