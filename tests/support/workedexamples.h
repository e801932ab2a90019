#pragma once
// The worked examples, written once for every test and benchmark that needs them: a sheet
// (sex, height, weight, age), the result texts the sheet shows for it and the percent
// marks of each chart, all under French settings (comma). The default sheet comes
// first. Standard C++ only, so the core's tests and the benchmarks can use it as well.

#include "core/composition.h"

#include <array>
#include <string_view>

namespace talviren::examples {

struct WorkedExample {
    const char* name;
    std::string_view sex; // kMale or kFemale
    int height;           // cm
    int weight;           // kg
    int age;              // years; the women's results do not depend on it
    // Hume water, lean mass, fat mass; Watson water, lean mass, fat mass.
    std::array<const char*, 6> results;
    // "MAIGRE", "EAU", "GRASSE" of the Hume chart and of the Watson chart.
    std::array<const char*, 3> humeMarks;
    std::array<const char*, 3> watsonMarks;
};

inline constexpr std::array<WorkedExample, 5> kWorkedExamples{{
    {"man 170/70, 62 (default sheet)",
     kMale,
     170,
     70,
     62,
     {"39,875636", "54,6241589041096", "15,3758410958904", "38,33908", "52,5192876712329",
      "17,4807123287671"},
     {"21,07 %", "56,97 %", "21,97 %"},
     {"20,26 %", "54,77 %", "24,97 %"}},
    {"man 170/70, 37",
     kMale,
     170,
     70,
     37,
     {"39,875636", "54,6241589041096", "15,3758410958904", "40,71808", "55,7781917808219",
      "14,2218082191781"},
     {"21,07 %", "56,97 %", "21,97 %"},
     {"21,51 %", "58,17 %", "20,32 %"}},
    {"woman 170/70",
     kFemale,
     170,
     70,
     40,
     {"36,168309", "49,5456287671233", "20,4543712328767", "33,338", "45,6684931506849",
      "24,3315068493151"},
     {"19,11 %", "51,67 %", "29,22 %"},
     {"17,61 %", "47,63 %", "34,76 %"}},
    // A fat mass in fixed notation with three zeros after the separator; a Watson fat mass
    // that needs the extended evaluation and is negative; a whole share (27 %), one
    // significant decimal (69,4 %).
    {"woman 142/25",
     kFemale,
     142,
     25,
     40,
     {"18,249784", "24,999704109589", "0,000295890410960453", "19,2478", "26,3668493150685",
      "-1,3668493150685"},
     {"27 %", "73 %", "0 %"},
     {"25,67 %", "69,4 %", "4,93 %"}},
    {"man 250/1, 30",
     kMale,
     250,
     1,
     30,
     {"34,980351", "47,9182890410959", "-46,9182890410959", "26,7784", "36,6827397260274",
      "-35,6827397260274"},
     {"13,64 %", "36,88 %", "49,47 %"},
     {"13,69 %", "37 %", "49,31 %"}},
}};

// More sheets, with only their result texts (French settings), for the tests that
// calculate other ages, heights and weights through the window.
struct SheetResults {
    std::string_view sex;
    int height;
    int weight;
    int age;
    std::array<const char*, 6> results;
};

inline constexpr SheetResults kMoreSheets[] = {
    {kMale,
     170,
     70,
     914,
     {"39,875636", "54,6241589041096", "15,3758410958904", "-42,73724", "-58,5441643835616",
      "128,544164383562"}},
    {kMale,
     170,
     70,
     55,
     {"39,875636", "54,6241589041096", "15,3758410958904", "39,0052", "53,4317808219178",
      "16,5682191780822"}},
    {kMale,
     170,
     70,
     25,
     {"39,875636", "54,6241589041096", "15,3758410958904", "41,86", "57,3424657534247",
      "12,6575342465753"}},
    {kMale,
     170,
     70,
     6,
     {"39,875636", "54,6241589041096", "15,3758410958904", "43,66804", "59,8192328767123",
      "10,1807671232877"}},
    {kFemale,
     150,
     50,
     0,
     {"25,601329", "35,0703136986301", "14,9296863013699", "26,268", "35,9835616438356",
      "14,0164383561644"}},
    {kMale,
     250,
     70,
     62,
     {"55,458516", "75,9705698630137", "-5,97056986301371", "46,93108", "64,2891506849315",
      "5,71084931506849"}},
    {kMale,
     30,
     70,
     62,
     {"12,605596", "17,2679397260274", "52,7320602739726", "23,30308", "31,9220273972603",
      "38,0779726027397"}},
    {kMale,
     170,
     200,
     62,
     {"78,457686", "107,476282191781", "92,5237178082192", "82,04508", "112,390520547945",
      "87,6094794520548"}},
    {kMale,
     170,
     1,
     62,
     {"19,397471", "26,5718780821918", "-25,5718780821918", "15,14128", "20,7414794520548",
      "-19,7414794520548"}},
    {kMale,
     150,
     50,
     45,
     {"30,044216", "41,1564602739726", "8,8435397260274", "31,0848", "42,5819178082192",
      "7,41808219178082"}},
};

// The result texts of a sheet among the worked examples and the sheets above; null for
// a sheet in neither (a woman's texts do not depend on her age).
inline const std::array<const char*, 6>* resultsOf(std::string_view sex, int height, int weight,
                                                   int age) {
    const auto same = [&](std::string_view s, int h, int w, int a) {
        return s == sex && h == height && w == weight && (a == age || sex == kFemale);
    };
    for (const WorkedExample& e : kWorkedExamples)
        if (same(e.sex, e.height, e.weight, e.age))
            return &e.results;
    for (const SheetResults& r : kMoreSheets)
        if (same(r.sex, r.height, r.weight, r.age))
            return &r.results;
    return nullptr;
}

// The dry lean masses of the default sheet, shown only through the charts.
inline constexpr const char* kDefaultHumeDryLeanMass = "14,7485229041096";
inline constexpr const char* kDefaultWatsonDryLeanMass = "14,1802076712329";

inline CompositionResult humeResult(const WorkedExample& e) {
    return compositionFromWater(humeWater(e.sex, e.weight, e.height), e.weight);
}

inline CompositionResult watsonResult(const WorkedExample& e) {
    return compositionFromWater(watsonWater(e.sex, e.weight, e.height, e.age), e.weight);
}

} // namespace talviren::examples
