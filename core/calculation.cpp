/*
 * Runs a sheet through a chain of early returns: each text is read in turn, and the first obstacle
 * decides the outcome. Only when all are read and the sex is known do both formulas run, and
 * describeResults() turns their values into texts. Nothing is kept between calls.
 */
#include "core/calculation.h"

#include "core/birthdate.h"
#include "core/numbertext.h"

#include <optional>

namespace talviren {
namespace {

// Each share is taken of the sum of the three magnitudes: 15, 40 and 20 add up to 75 and give 20,
// 53.33 and 26.67 percent. If all three are zero, markPercent() gives 100 for each.
std::array<std::string, 3> marks(const CompositionResult& r, const std::string& separator) {
    const auto share = [&](double v) {
        return percentText(markPercent(v, r.dryLeanMass, r.totalWater, r.fatMass), separator);
    };
    return {share(r.dryLeanMass), share(r.totalWater), share(r.fatMass)};
}

Assessment failed(const std::string& text, const char* what) {
    Assessment a;
    a.outcome = Assessment::Outcome::Failed;
    a.failure = "'" + text + "' " + what;
    return a;
}

} // namespace

ResultTexts describeResults(const CompositionResult& hume, const CompositionResult& watson,
                            const RegionalSettings& regional) {
    const std::string& separator = regional.decimalSeparator;
    ResultTexts t;
    t.hume = hume;
    t.watson = watson;
    // The order here fixes which text lands in which place of results, and the number of values
    // must match its size.
    const double values[] = {hume.totalWater,   hume.leanMass,   hume.fatMass,
                             watson.totalWater, watson.leanMass, watson.fatMass};
    for (std::size_t i = 0; i < t.results.size(); ++i)
        t.results[i] = numberText(values[i], separator);
    t.humeMarks = marks(hume, separator);
    t.watsonMarks = marks(watson, separator);
    return t;
}

Assessment assess(const SheetInput& sheet, const RegionalSettings& regional) {
    // A default Assessment has the outcome Stopped, so returning {} leaves the sheet as it was.
    if (sheet.birthDate == sheet.emptyBirthDate)
        return {};
    const std::optional<CalendarDate> date = readDate(sheet.birthDate, regional.shortDatePattern,
                                                      regional.dateSeparator, sheet.currentYear);
    const int age = date ? sheet.currentYear - date->year : 0;
    // A birth year after the year of the calculation is a wrong date, not a negative age
    // for the formulas to take (born in 9999, a man of 70 kg would hold 803 kg of water).
    if (!date || age < 0)
        return failed(sheet.birthDate, "n'est pas une date correcte");

    const std::optional<int> height = parseInteger(sheet.height);
    if (!height)
        return failed(sheet.height, "n'est pas une valeur enti\xC3\xA8re correcte");
    const std::optional<int> weight = parseInteger(sheet.weight);
    if (!weight)
        return failed(sheet.weight, "n'est pas une valeur enti\xC3\xA8re correcte");
    // Tested after both numbers are read, so an unreadable height is reported even with a weight
    // of "0".
    if (sheet.weight == "0")
        return {};

    Assessment a;
    // Both formulas return 0 for another text, which would show the whole weight as fat; this
    // outcome keeps such figures from being shown.
    if (sheet.sex != kMale && sheet.sex != kFemale) {
        a.outcome = Assessment::Outcome::NoFormula;
        return a;
    }
    a.outcome = Assessment::Outcome::Assessed;
    a.shown = describeResults(
        compositionFromWater(humeWater(sheet.sex, *weight, *height), *weight),
        compositionFromWater(watsonWater(sheet.sex, *weight, *height, age), *weight), regional);
    return a;
}

} // namespace talviren
