// The cost of one full sheet: both formulas, both derivations, the six result texts and
// the six chart marks (share and text), as one click on "Calculer" computes them. The
// parts are measured on their own as well, to show where the time goes.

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

struct SheetTexts {
    std::array<std::string, 6> results; // Hume water, lean, fat; Watson water, lean, fat
    std::array<std::string, 6> marks;   // Hume MAIGRE, EAU, GRASSE; Watson the same
};

void calculate(const Sheet& s, SheetTexts& out) {
    const CompositionResult hume =
        compositionFromWater(humeWater(s.sex, s.weight, s.height), s.weight);
    const CompositionResult watson =
        compositionFromWater(watsonWater(s.sex, s.weight, s.height, s.age), s.weight);
    std::size_t i = 0, m = 0;
    for (const CompositionResult* r : {&hume, &watson}) {
        out.results[i++] = numberText(r->totalWater, ",");
        out.results[i++] = numberText(r->leanMass, ",");
        out.results[i++] = numberText(r->fatMass, ",");
        const double a = r->dryLeanMass, b = r->totalWater, c = r->fatMass;
        for (double v : {a, b, c})
            out.marks[m++] = percentText(markPercent(v, a, b, c), ",");
    }
}

Sheet input(const benchmark::State& state) {
    Sheet s = kWorkedExamples[static_cast<std::size_t>(state.range(0))];
    benchmark::DoNotOptimize(s); // keep the compiler from folding the sheet
    return s;
}

// True when the texts are the ones the worked example expects.
bool matches(const Sheet& s, const SheetTexts& out) {
    for (std::size_t i = 0; i < 6; ++i)
        if (out.results[i] != s.results[i])
            return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (out.marks[i] != s.humeMarks[i] || out.marks[i + 3] != s.watsonMarks[i])
            return false;
    return true;
}

void BM_Sheet(benchmark::State& state) {
    SheetTexts out;
    for (auto _ : state) {
        calculate(input(state), out);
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
        const Sheet s = input(state);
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
    const Sheet s = input(state);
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
    const Sheet s = input(state);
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
