#pragma once
// The two body-water formulas (Hume-Weyers 1971, Watson 1980) and the derivation of lean,
// fat and dry lean mass from a total body water. Pure arithmetic, no window code: the main
// window reads its fields, calls these, and writes the results back.

#include <string_view>

namespace talviren {

// The four values one formula gives, in kilograms.
struct CompositionResult {
    double totalWater = 0;  // the formula's value
    double leanMass = 0;    // totalWater / 0.73
    double fatMass = 0;     // weight - leanMass
    double dryLeanMass = 0; // leanMass - totalWater
    friend bool operator==(const CompositionResult&, const CompositionResult&) = default;
};

// The sex texts the formulas know (UTF-8).
inline constexpr std::string_view kMale = "Masculin";
inline constexpr std::string_view kFemale = "F\xC3\xA9minin";

// Total body water by Hume-Weyers for weight W (kg) and height H (cm). The sex is kMale or
// kFemale; any other text gives 0.
double humeWater(std::string_view sex, int W, int H);

// Total body water by Watson for weight W (kg), height H (cm) and age A (years); the age
// counts for men only. Any sex text other than kMale or kFemale gives 0.
double watsonWater(std::string_view sex, int W, int H, int A);

// Lean, fat and dry lean mass from a total body water and the weight W.
CompositionResult compositionFromWater(double water, int W);

} // namespace talviren
