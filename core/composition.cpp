/*
 * Computes body water from linear formulas and splits the weight from it. Each formula runs in
 * Extended from start to end and is rounded to double once; compositionFromWater() then takes that
 * double as its starting point, whichever formula it came from.
 */
#include "core/composition.h"

#include "core/extended.h"

namespace talviren {
namespace {

// Each constant is the extended value nearest to its decimal literal.
struct Constants {
    // The constants are given as text because a double literal would already be rounded to 53 bits
    // before it reached the 64-bit arithmetic.
    Extended humeMaleWeight = Extended::fromLiteral("0.296785");
    Extended humeMaleConstant = Extended::fromLiteral("14.012934");
    Extended humeMaleHeight = Extended::fromLiteral("0.194786");
    Extended humeFemaleWeight = Extended::fromLiteral("0.183809");
    Extended humeFemaleConstant = Extended::fromLiteral("35.270121");
    Extended humeFemaleHeight = Extended::fromLiteral("0.34454");
    Extended watsonMaleWeight = Extended::fromLiteral("0.3362");
    Extended watsonMaleConstant = Extended::fromLiteral("2.447");
    Extended watsonMaleHeight = Extended::fromLiteral("0.1074");
    Extended watsonMaleAge = Extended::fromLiteral("0.09516");
    Extended watsonFemaleWeight = Extended::fromLiteral("0.2466");
    Extended watsonFemaleConstant = Extended::fromLiteral("2.097");
    Extended watsonFemaleHeight = Extended::fromLiteral("0.1069");
    Extended hydration = Extended::fromLiteral("0.73");
};

const Constants& constants() {
    // Parsed once, at the first call, and shared by later ones.
    static const Constants c;
    return c;
}

} // namespace

// The terms are combined strictly in the order written; only the final value is rounded
// to double.
double humeWater(std::string_view sex, int W, int H) {
    const Constants& c = constants();
    // A man of 70 kg and 170 cm: 20.77495 - 14.012934 + 33.11362 = 39.875636. Regrouping the terms
    // could change the last digits.
    if (sex == kMale)
        return (((Extended(W) * c.humeMaleWeight) - c.humeMaleConstant) +
                (Extended(H) * c.humeMaleHeight))
            .toDouble();
    if (sex == kFemale)
        return (((Extended(W) * c.humeFemaleWeight) - c.humeFemaleConstant) +
                (Extended(H) * c.humeFemaleHeight))
            .toDouble();
    return 0;
}

double watsonWater(std::string_view sex, int W, int H, int A) {
    const Constants& c = constants();
    if (sex == kMale)
        return ((((Extended(W) * c.watsonMaleWeight) + c.watsonMaleConstant) +
                 (Extended(H) * c.watsonMaleHeight)) -
                (Extended(A) * c.watsonMaleAge))
            .toDouble();
    // Here the constant is subtracted, where the men's formula adds it, and A is not used: 70 kg
    // and 170 cm give 17.262 - 2.097 + 18.173 = 33.338.
    if (sex == kFemale)
        return (((Extended(W) * c.watsonFemaleWeight) - c.watsonFemaleConstant) +
                (Extended(H) * c.watsonFemaleHeight))
            .toDouble();
    return 0;
}

// Each value is rounded to double at once; the next step uses the rounded double.
CompositionResult compositionFromWater(double water, int W) {
    CompositionResult r;
    r.totalWater = water;
    r.leanMass = (Extended(r.totalWater) / constants().hydration).toDouble();
    // Water of 36.5 gives a lean mass of 50, so a weight of 70 leaves 20 of fat and 13.5 of dry
    // lean mass. Fat is negative when the lean mass exceeds the weight; nothing clamps it, and
    // markPercent() works on magnitudes.
    r.fatMass = (Extended(W) - Extended(r.leanMass)).toDouble();
    r.dryLeanMass = (Extended(r.leanMass) - Extended(r.totalWater)).toDouble();
    return r;
}

} // namespace talviren
