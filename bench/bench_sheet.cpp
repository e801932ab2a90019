// The cost of one full sheet: both formulas, both derivations, the six result texts and
// the six chart marks (share and text), as one click on "Calculer" computes them. The
// parts are measured on their own as well, to show where the time goes.

#include "core/composition.h"
#include "core/numbertext.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

namespace {

using namespace talviren;

struct Sheet {
    std::string_view sex;
    int height;
    int weight;
    int age;
};

// The worked examples: the default sheet first.
constexpr std::array<Sheet, 5> kSheets{{
    {kMale, 170, 70, 62},
    {kMale, 170, 70, 37},
    {kFemale, 170, 70, 40},
    {kFemale, 142, 25, 40},
    {kMale, 250, 1, 30},
}};

struct SheetTexts {
    std::array<std::string, 6> results; // Hume water, lean, fat; Watson water, lean, fat
    std::array<std::string, 6> marks;   // Hume MAIGRE, EAU, GRASSE; Watson the same
};

void calculate(const Sheet& s, SheetTexts& out) {
    const CompositionResult hume =
        CompositionFromWater(HumeWater(s.sex, s.weight, s.height), s.weight);
    const CompositionResult watson =
        CompositionFromWater(WatsonWater(s.sex, s.weight, s.height, s.age), s.weight);
    std::size_t i = 0, m = 0;
    for (const CompositionResult* r : {&hume, &watson}) {
        out.results[i++] = NumberText(r->TotalWater, ",");
        out.results[i++] = NumberText(r->LeanMass, ",");
        out.results[i++] = NumberText(r->FatMass, ",");
        const double a = r->DryLeanMass, b = r->TotalWater, c = r->FatMass;
        for (double v : {a, b, c})
            out.marks[m++] = PercentText(MarkPercent(v, a, b, c), ",");
    }
}

Sheet input(const benchmark::State& state) {
    Sheet s = kSheets[static_cast<std::size_t>(state.range(0))];
    benchmark::DoNotOptimize(s); // keep the compiler from folding the sheet
    return s;
}

void BM_Sheet(benchmark::State& state) {
    SheetTexts out;
    for (auto _ : state) {
        calculate(input(state), out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Sheet)->DenseRange(0, kSheets.size() - 1);

void BM_FormulasAndDerivations(benchmark::State& state) {
    for (auto _ : state) {
        const Sheet s = input(state);
        CompositionResult hume =
            CompositionFromWater(HumeWater(s.sex, s.weight, s.height), s.weight);
        CompositionResult watson =
            CompositionFromWater(WatsonWater(s.sex, s.weight, s.height, s.age), s.weight);
        benchmark::DoNotOptimize(hume);
        benchmark::DoNotOptimize(watson);
    }
}
BENCHMARK(BM_FormulasAndDerivations)->Arg(0);

void BM_SixNumberTexts(benchmark::State& state) {
    const Sheet s = input(state);
    const CompositionResult r =
        CompositionFromWater(WatsonWater(s.sex, s.weight, s.height, s.age), s.weight);
    for (auto _ : state) {
        for (double v :
             {r.TotalWater, r.LeanMass, r.FatMass, r.TotalWater, r.LeanMass, r.FatMass}) {
            benchmark::DoNotOptimize(v);
            std::string text = NumberText(v, ",");
            benchmark::DoNotOptimize(text);
        }
    }
}
BENCHMARK(BM_SixNumberTexts)->Arg(0);

void BM_SixMarks(benchmark::State& state) {
    const Sheet s = input(state);
    const CompositionResult r =
        CompositionFromWater(WatsonWater(s.sex, s.weight, s.height, s.age), s.weight);
    for (auto _ : state) {
        for (int chart = 0; chart < 2; ++chart) {
            double a = r.DryLeanMass, b = r.TotalWater, c = r.FatMass;
            benchmark::DoNotOptimize(a);
            for (double v : {a, b, c}) {
                std::string text = PercentText(MarkPercent(v, a, b, c), ",");
                benchmark::DoNotOptimize(text);
            }
        }
    }
}
BENCHMARK(BM_SixMarks)->Arg(0);

} // namespace

BENCHMARK_MAIN();
