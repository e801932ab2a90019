// The calculation core's results and texts on a fixed table of sheets, one line per case,
// written to the file named on the command line. Built natively and for other platforms
// (Windows by mingw-w64, AArch64 Linux); the outputs must be identical byte for byte. Cases:
// the worked examples, every range edge of height, weight and age for both sexes, seeded
// random sheets, birth dates around every calendar rule, and number and percent texts of
// edge values. Each computed value is written as its text and, beside it, its bit pattern
// (a last-bit difference hides behind 15 digits). Each line names its input, so a
// difference names the sheet that shows it.

#include "core/birthdate.h"
#include "core/composition.h"
#include "core/numbertext.h"

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace talviren;

namespace {

// The cases are built by brace initialisation in this field order. Three of the fields are plain
// ints, so swapping two of them would still compile and give different inputs.
struct Sheet {
    bool male;
    int height;
    int weight;
    int age;
};

// splitmix64: the same sequence on every compiler and library.
struct Random {
    // Unsigned, so the additions and multiplications in next() wrap modulo 2^64 by definition.
    // Equal seeds give equal sequences.
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Both ends are included: between(30, 250) takes the draw modulo 221, giving 30 to 250. The
    // plain remainder is used because the results of the standard distributions may differ between
    // libraries. high must not be below low: high == low - 1 would divide by zero.
    int between(int low, int high) {
        return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
};

// Returns 3677 sheets in a fixed order: 5 written out, 2 * 7 * 6 * 8 = 672 from the grid, and 3000
// random ones. Ages such as -1000 and 1000 are passed on as they are.
std::vector<Sheet> sheets() {
    std::vector<Sheet> all = {
        {true, 170, 70, 62},  {true, 170, 70, 37}, {false, 170, 70, 62},
        {false, 142, 25, 62}, {true, 250, 1, 30},
    };
    for (bool male : {true, false})
        for (int h : {30, 31, 100, 150, 170, 249, 250})
            for (int w : {1, 2, 50, 70, 199, 200})
                for (int a : {-1000, -1, 0, 1, 30, 62, 120, 1000})
                    all.push_back({male, h, w, a});
    Random random{20250615};
    // Each sheet takes four draws, in the order sex, height, weight, age. Braces guarantee
    // left-to-right evaluation; ordinary function arguments would not, and compilers could then
    // produce different sheets from the same seed.
    for (int i = 0; i < 3000; ++i)
        all.push_back({random.next() % 2 == 0, random.between(30, 250), random.between(1, 200),
                       random.between(-20, 130)});
    return all;
}

// A double's bit pattern, as 16 hexadecimal digits.
std::string bitsOf(double v) {
    std::uint64_t bits;
    static_assert(sizeof v == sizeof bits);
    std::memcpy(&bits, &v, sizeof bits);
    std::string hex(16, '0');
    // Filled from the last digit backwards, four low bits at a time, so leading zeros stay. 1.0
    // gives 3ff0000000000000, and -0.0 gives 8000000000000000, which tells it from 0.0.
    for (int i = 15; i >= 0; --i, bits >>= 4)
        hex[std::size_t(i)] = "0123456789abcdef"[bits & 15];
    return hex;
}

// Writes the Hume result first, then the Watson result. Only Watson takes the age, so sheets
// differing in age alone share the first half of their line.
void writeSheet(std::FILE* out, const Sheet& s) {
    const std::string_view sex = s.male ? kMale : kFemale;
    const CompositionResult results[] = {
        compositionFromWater(humeWater(sex, s.weight, s.height), s.weight),
        compositionFromWater(watsonWater(sex, s.weight, s.height, s.age), s.weight),
    };
    std::string line = std::string(s.male ? "M" : "F") + " H=" + std::to_string(s.height) +
                       " W=" + std::to_string(s.weight) + " A=" + std::to_string(s.age) + ":";
    for (const CompositionResult& r : results) {
        for (double v : {r.totalWater, r.leanMass, r.fatMass, r.dryLeanMass})
            line += " " + numberText(v, ",") + "=" + bitsOf(v);
        line += " |";
        // Each of the three masses is placed by markPercent against the same triple, passed in the
        // order dry lean mass, water, fat.
        for (double v : {r.dryLeanMass, r.totalWater, r.fatMass}) {
            const double p = markPercent(v, r.dryLeanMass, r.totalWater, r.fatMass);
            line += " " + percentText(p, ",") + "=" + bitsOf(p);
        }
        line += " |";
    }
    std::fprintf(out, "%s\n", line.c_str());
}

// Crosses 64 texts with four patterns and six values of now, 1536 lines in all. Rejected texts get
// a line too, ending in "none".
void writeDates(std::FILE* out) {
    const char* patterns[] = {"dd/MM/yyyy", "MM/dd/yyyy", "yyyy-MM-dd", "d.M.yy"};
    std::vector<std::string> texts = {
        "03/05/1963",      "31/12/1963",
        "01/01/1963",      "29/02/1900",
        "29/02/2000",      "29/02/2024",
        "29/02/2025",      "31/04/2025",
        "00/01/2025",      "01/00/2025",
        "01/13/2025",      "32/01/2025",
        "  /  /    ",      "03/05/63  ",
        "03/05/74",        "03/05/75",
        "3/5/5",           "01/01/0001",
        "31/12/9999",      "01/01/0000",
        "01/01/10000",     " 03 / 05 / 1963 /  ",
        "03/05/1963//",    "03-05-1963",
        "1963-05-03",      "03.05.63",
        "99999999999/1/1", "",
    };
    // 2024 is a leap year, so 29/2 exists and 30/2 does not. Days and months are written without
    // leading zeros.
    for (int day : {0, 1, 28, 29, 30, 31})
        for (int month : {0, 1, 2, 4, 12, 13})
            texts.push_back(std::to_string(day) + "/" + std::to_string(month) + "/2024");
    for (const char* pattern : patterns)
        for (int now : {1, 50, 2000, 2025, 2075, 9999})
            for (const std::string& text : texts) {
                std::string sep(dateSeparatorOf(pattern));
                // A copy, because the same text is used again with the other patterns. Only
                // slashes are replaced and the fields keep their order: for yyyy-MM-dd, with a "-"
                // separator, 31/12/1963 becomes 31-12-1963. Texts already holding dashes or dots
                // stay unchanged.
                std::string t = text;
                for (char& c : t)
                    if (c == '/')
                        c = sep[0];
                const auto d = readDate(t, pattern, sep, now);
                if (d)
                    std::fprintf(out, "date %s '%s' %d: %d-%d-%d\n", pattern, t.c_str(), now,
                                 d->year, d->month, d->day);
                else
                    std::fprintf(out, "date %s '%s' %d: none\n", pattern, t.c_str(), now);
            }
}

void writeNumbers(std::FILE* out) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1e-4,
                                  0.99999999999999995e-4,
                                  9.9999e-5,
                                  1e15,
                                  999999999999999.4,
                                  999999999999999.5,
                                  1e16,
                                  0.1,
                                  1.0 / 3,
                                  2.0 / 3,
                                  0.000295890410960453,
                                  DBL_MIN,
                                  DBL_TRUE_MIN,
                                  DBL_MAX,
                                  -DBL_MAX,
                                  123456789012345678.0,
                                  5e-324,
                                  1e300,
                                  0.125,
                                  0.005,
                                  0.015,
                                  0.025,
                                  99.995,
                                  99.994999999,
                                  100,
                                  33.335,
                                  -0.004,
                                  -0.005};
    Random random{73};
    for (int i = 0; i < 500; ++i) {
        // Random bits rather than a random fraction, so the values spread over the whole exponent
        // range and both signs.
        double v;
        const std::uint64_t bits = random.next();
        static_assert(sizeof v == sizeof bits);
        std::memcpy(&v, &bits, sizeof v);
        // NaN differs from itself, and infinity minus infinity is NaN, not 0, so both are dropped
        // and fewer than 500 values may be added. This relies on IEEE comparisons; a fast-math
        // build could remove the test.
        if (v == v && v - v == 0) // finite
            values.push_back(v);
    }
    for (double v : values)
        std::fprintf(out, "number %s: %s %s\n", bitsOf(v).c_str(), numberText(v, ",").c_str(),
                     percentText(v, ",").c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    // Binary mode keeps Windows from turning each \n into \r\n, which would break the
    // byte-for-byte comparison.
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    for (const Sheet& s : sheets())
        writeSheet(out, s);
    writeDates(out);
    writeNumbers(out);
    // Closing flushes what is still buffered, so a write error, such as a full disk, may first
    // show here and must reach the exit status.
    return std::fclose(out) == 0 ? 0 : 1;
}
