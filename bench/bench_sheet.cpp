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

void BM_Sheet(benchmark::State& state) {
    const RegionalSettings french = RegionalSettings::french();
    Assessment out;
    for (auto _ : state) {
        out = assess(input(state), french);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    // What was timed must be the right work.
    if (!matches(kWorkedExamples[static_cast<std::size_t>(state.range(0))], out))
        state.SkipWithError("texts differ from the worked example");
}
BENCHMARK(BM_Sheet)->DenseRange(0, kWorkedExamples.size() - 1);

void BM_FormulasAndDerivations(benchmark::State& state) {
    for (auto _ : state) {
        const Sheet s = example(state);
        CompositionResult hume =
            compositionFromWater(humeWater(s.sex, s.weight, s.height), s.weight);
        CompositionResult watson =
            compositionFromWater(watsonWater(s.sex, s.weight, s.height, s.age), s.weight);
        benchmark::DoNotOptimize(hume);
        benchmark::DoNotOptimize(watson);
    }
}
BENCHMARK(BM_FormulasAndDerivations)->Arg(0);

void BM_SixNumberTexts(benchmark::State& state) {
    const Sheet s = example(state);
    const CompositionResult r =
        compositionFromWater(watsonWater(s.sex, s.weight, s.height, s.age), s.weight);
    for (auto _ : state) {
        for (double v :
             {r.totalWater, r.leanMass, r.fatMass, r.totalWater, r.leanMass, r.fatMass}) {
            benchmark::DoNotOptimize(v);
            std::string text = numberText(v, ",");
            benchmark::DoNotOptimize(text);
        }
    }
}
BENCHMARK(BM_SixNumberTexts)->Arg(0);

void BM_SixMarks(benchmark::State& state) {
    const Sheet s = example(state);
    const CompositionResult r =
        compositionFromWater(watsonWater(s.sex, s.weight, s.height, s.age), s.weight);
    for (auto _ : state) {
        for (int chart = 0; chart < 2; ++chart) {
            double a = r.dryLeanMass, b = r.totalWater, c = r.fatMass;
            benchmark::DoNotOptimize(a);
            for (double v : {a, b, c}) {
                std::string text = percentText(markPercent(v, a, b, c), ",");
                benchmark::DoNotOptimize(text);
            }
        }
    }
}
BENCHMARK(BM_SixMarks)->Arg(0);

} // namespace

BENCHMARK_MAIN();
