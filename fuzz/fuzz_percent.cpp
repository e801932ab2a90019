// markPercent and percentText on arbitrary values. Input: four doubles v, a, b, c (bit
// patterns, little endian) and one byte: its low bits choose the part the mark is for (a,
// b, c, or the free v), bit 2 the decimal separator. Properties: the share of one of three
// finite parts is a finite percentage from 0 to 100; its text is digits, at most two
// decimals after the separator (no trailing zero), and " %", within half a hundredth of
// it; any finite value's text has that shape, with a sign only when it does not round to
// zero; non-finite values read "NAN %", "INF %" and "-INF %".

#include "core/numbertext.h"

#include "fuzzcheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace talviren;

namespace {

// Checks the shape of a finite value's percent text and returns the number it shows.
double checkedPercentText(double p, const std::string& sep) {
    const std::string text = percentText(p, sep);
    const char* t = text.c_str();
    FUZZ_CHECK(text.size() >= 3 && text.compare(text.size() - 2, 2, " %") == 0,
               "%.17g gave '%s': no ' %%' at the end", p, t);
    const std::string number = text.substr(0, text.size() - 2);
    std::size_t i = number[0] == '-';
    const std::size_t whole = number.find_first_not_of("0123456789", i);
    FUZZ_CHECK(whole != i && (number[i] != '0' || whole == i + 1 || whole == std::string::npos),
               "%.17g gave '%s': whole part", p, t);
    if (whole != std::string::npos) {
        const std::string decimals = number.substr(whole + 1);
        FUZZ_CHECK(number.compare(whole, sep.size(), sep) == 0 && decimals.size() >= 1 &&
                       decimals.size() <= 2 &&
                       decimals.find_first_not_of("0123456789") == std::string::npos &&
                       decimals.back() != '0',
                   "%.17g gave '%s': decimals", p, t);
    }
    std::string c_text = number;
    if (whole != std::string::npos)
        c_text[whole] = '.';
    const double shown = std::strtod(c_text.c_str(), nullptr);
    FUZZ_CHECK(number[0] != '-' || (p < 0 && shown != 0), "%.17g gave '%s': sign", p, t);
    FUZZ_CHECK(std::fabs(shown - p) <= 0.005 * (1 + 1e-9) + std::fabs(p) * 1e-15,
               "%.17g gave '%s': more than half a hundredth away", p, t);
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 33)
        return 0;
    double x[4];
    std::memcpy(x, data, sizeof x);
    const std::uint8_t choice = data[32];
    const std::string sep = choice & 4 ? "." : ",";
    const double a = x[1], b = x[2], c = x[3];
    const double v = (choice & 3) == 3 ? x[0] : x[1 + (choice & 3)];

    for (double value : x) {
        if (std::isfinite(value)) {
            checkedPercentText(value, sep);
        } else {
            const std::string text = percentText(value, sep);
            const char* expected = std::isnan(value) ? "NAN %" : value < 0 ? "-INF %" : "INF %";
            FUZZ_CHECK(text == expected, "%g gave '%s'", value, text.c_str());
        }
    }

    const double p = markPercent(v, a, b, c);
    if (std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && (choice & 3) != 3) {
        FUZZ_CHECK(std::isfinite(p) && p >= 0 && p <= 100,
                   "markPercent(%.17g; %.17g, %.17g, %.17g) = %.17g, outside 0 to 100", v, a, b, c,
                   p);
        const double shown = checkedPercentText(p, sep);
        FUZZ_CHECK(shown >= 0 && shown <= 100, "markPercent(%.17g; %.17g, %.17g, %.17g) shows %g",
                   v, a, b, c, shown);
    }
    return 0;
}
