// The cost of one full sheet: the sheet's texts read, both formulas, both derivations, the
// six result texts and the six chart marks (share and text), as one click on "Calculer"
// computes them (assess()). The parts are measured on their own as well, to show where the
// time goes.

#include "core/calculation.h"
#include "core/composition.h"
#include "core/numbertext.h"

#include "../tests/support/workedexamples.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

namespace {

using namespace talviren;

using examples::kWorkedExamples;
using Sheet = examples::WorkedExample;

// The sheet as the window hands it over: born on 3 May 1963, calculated in the year that
// gives the example's age.
SheetInput sheetInput(const Sheet& s) {
    SheetInput in;
    in.birthDate = "03/05/1963";
    in.sex = std::string(s.sex);
    in.height = std::to_string(s.height);
    in.weight = std::to_string(s.weight);
    in.currentYear = 1963 + s.age;
    return in;
}

SheetInput input(const benchmark::State& state) {
    SheetInput in = sheetInput(kWorkedExamples[static_cast<std::size_t>(state.range(0))]);
    benchmark::DoNotOptimize(in); // keep the compiler from folding the sheet
    return in;
}

Sheet example(const benchmark::State& state) {
    Sheet s = kWorkedExamples[static_cast<std::size_t>(state.range(0))];
    benchmark::DoNotOptimize(s);
    return s;
}

// True when the texts are the ones the worked example expects.
bool matches(const Sheet& s, const Assessment& a) {
    if (a.outcome != Assessment::Outcome::Assessed)
        return false;
    for (std::size_t i = 0; i < 6; ++i)
        if (a.shown.results[i] != s.results[i])
            return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (a.shown.humeMarks[i] != s.humeMarks[i] || a.shown.watsonMarks[i] != s.watsonMarks[i])
            return false;
    return true;
}

// The numbers a timed loop works on, in memory the compiler must read again on every
// round: their address escapes into DoNotOptimize, which may have changed them. A double
// is never handed to DoNotOptimize itself: GCC 12 compiles its "+m,r" constraint on a
// loop's double so that the value is never stored, and the loop then reads whatever the
// stack held from the code that ran before.
template <std::size_t N> void opaque(std::array<double, N>& values) {
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
}

// The six numbers of a sheet's result fields, Hume's three then Watson's.
std::array<double, 6> resultNumbers(const Sheet& s) {
    const CompositionResult hume =
        compositionFromWater(humeWater(s.sex, s.weight, s.height), s.weight);
    const CompositionResult watson =
        compositionFromWater(watsonWater(s.sex, s.weight, s.height, s.age), s.weight);
    return {hume.totalWater,   hume.leanMass,   hume.fatMass,
            watson.totalWater, watson.leanMass, watson.fatMass};
}

// True when the texts are the ones the worked example expects.
bool resultsMatch(const Sheet& s, const std::array<std::string, 6>& results) {
    for (std::size_t i = 0; i < 6; ++i)
        if (results[i] != s.results[i])
            return false;
    return true;
}

bool marksMatch(const Sheet& s, const std::array<std::string, 6>& marks) {
    for (std::size_t i = 0; i < 3; ++i)
        if (marks[i] != s.humeMarks[i] || marks[i + 3] != s.watsonMarks[i])
            return false;
    return true;
}

// Every benchmark checks, after its loop, that what it timed made the worked example's
// texts: a figure for the wrong work is an error, not a result.
void BM_Sheet(benchmark::State& state) {
    const RegionalSettings french = RegionalSettings::french();
    Assessment out;
    for (auto _ : state) {
        out = assess(input(state), french);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    if (!matches(kWorkedExamples[static_cast<std::size_t>(state.range(0))], out))
        state.SkipWithError("texts differ from the worked example");
}
BENCHMARK(BM_Sheet)->DenseRange(0, kWorkedExamples.size() - 1);

void BM_FormulasAndDerivations(benchmark::State& state) {
    CompositionResult hume{}, watson{};
    for (auto _ : state) {
        const Sheet s = example(state);
        hume = compositionFromWater(humeWater(s.sex, s.weight, s.height), s.weight);
        watson = compositionFromWater(watsonWater(s.sex, s.weight, s.height, s.age), s.weight);
        benchmark::DoNotOptimize(hume);
        benchmark::DoNotOptimize(watson);
    }
    std::array<std::string, 6> texts;
    std::size_t i = 0;
    for (const CompositionResult* r : {&hume, &watson}) {
        texts[i++] = numberText(r->totalWater, ",");
        texts[i++] = numberText(r->leanMass, ",");
        texts[i++] = numberText(r->fatMass, ",");
    }
    if (!resultsMatch(example(state), texts))
        state.SkipWithError("numbers differ from the worked example");
}
BENCHMARK(BM_FormulasAndDerivations)->Arg(0);

void BM_SixNumberTexts(benchmark::State& state) {
    const Sheet s = example(state);
    std::array<double, 6> values = resultNumbers(s);
    std::array<std::string, 6> texts;
    for (auto _ : state) {
        opaque(values);
        for (std::size_t i = 0; i < values.size(); ++i)
            texts[i] = numberText(values[i], ",");
        benchmark::DoNotOptimize(texts);
    }
    if (!resultsMatch(s, texts))
        state.SkipWithError("texts differ from the worked example");
}
BENCHMARK(BM_SixNumberTexts)->DenseRange(0, kWorkedExamples.size() - 1);

void BM_SixMarks(benchmark::State& state) {
    const Sheet s = example(state);
    // Per chart: dry lean mass, water, fat mass (MAIGRE, EAU, GRASSE).
    std::array<double, 6> values{};
    std::size_t k = 0;
    for (const CompositionResult& r :
         {compositionFromWater(humeWater(s.sex, s.weight, s.height), s.weight),
          compositionFromWater(watsonWater(s.sex, s.weight, s.height, s.age), s.weight)}) {
        values[k++] = r.dryLeanMass;
        values[k++] = r.totalWater;
        values[k++] = r.fatMass;
    }
    std::array<std::string, 6> marks;
    for (auto _ : state) {
        opaque(values);
        for (std::size_t chart = 0; chart < 6; chart += 3) {
            const double a = values[chart], b = values[chart + 1], c = values[chart + 2];
            for (std::size_t i = 0; i < 3; ++i)
                marks[chart + i] = percentText(markPercent(values[chart + i], a, b, c), ",");
        }
        benchmark::DoNotOptimize(marks);
    }
    if (!marksMatch(s, marks))
        state.SkipWithError("marks differ from the worked example");
}
BENCHMARK(BM_SixMarks)->DenseRange(0, kWorkedExamples.size() - 1);

} // namespace

BENCHMARK_MAIN();
