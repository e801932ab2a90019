#pragma once
// One calculation of a patient sheet, as "Calculer" runs it: the sheet's texts read as the
// calculation reads them (birth date, height, weight, sex), both formulas, and everything
// shown from their results: the result texts of the sheet and the percent marks of each
// chart. Pure: the same sheet, year and regional settings give the same outcome.

#include "core/composition.h"
#include "core/regionalsettings.h"

#include <array>
#include <string>

namespace talviren {

// What the calculation reads of the sheet: the fields' texts as they stand (UTF-8), and the
// year of the calculation (the age is its difference with the birth year).
struct SheetInput {
    std::string birthDate;                     // the date field's masked text
    std::string emptyBirthDate = "  /  /    "; // what that field holds when empty
    std::string sex;                           // the selected item's text
    std::string height;                        // the whole-number fields' texts
    std::string weight;
    int currentYear = 0;
};

// Two results and what is shown from them.
struct ResultTexts {
    CompositionResult hume;
    CompositionResult watson;
    // Hume water, lean mass, fat mass; Watson water, lean mass, fat mass: the sheet's order.
    std::array<std::string, 6> results;
    // The shares of "MAIGRE" (dry lean mass), "EAU" (water) and "GRASSE" (fat), per chart.
    std::array<std::string, 3> humeMarks;
    std::array<std::string, 3> watsonMarks;
};

// The texts of two results under the regional settings: the general number text of each
// result and the percent text of each share.
ResultTexts describeResults(const CompositionResult& hume, const CompositionResult& watson,
                            const RegionalSettings& regional);

struct Assessment {
    enum class Outcome {
        Assessed,  // both formulas ran: shown holds their results and texts
        NoFormula, // the sex is neither "Masculin" nor "Féminin": no formula ran, and the
                   // results the sheet had are to be shown again
        Stopped,   // an empty birth date, or a weight of "0": nothing changes, nothing is said
        Failed,    // a text could not be read: failure is the message, nothing changes
    };
    Outcome outcome = Outcome::Stopped;
    std::string failure; // UTF-8, without a final full stop
    ResultTexts shown;   // when Assessed
};

// Calculates the sheet. Reading stops at the first text that cannot be read, in the order
// birth date, height, weight; the birth date is read by the regional short-date pattern,
// and one whose year comes after currentYear (a negative age) fails as a date that cannot
// be read. Ages from 0 up are calculated, whatever the month and day.
Assessment assess(const SheetInput& sheet, const RegionalSettings& regional);

} // namespace talviren
