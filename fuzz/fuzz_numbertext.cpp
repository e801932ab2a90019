// numberText on arbitrary doubles. Input: eight bytes, the double's bit pattern (little
// endian), and one optional byte choosing the decimal separator ("," or "."). Properties:
// the text is "0", "NAN", "INF" or "-INF", or a sign only for negatives, digits with at most
// one decimal separator and no other mark (no group separator), an exponent only outside
// the fixed range, at most 15 significant digits with no trailing zero after the
// separator; and it parses back to the value's first fifteen significant digits (its
// exact expansion taken to 18 digits by the C library, then cut to 15, half up). Each value
// is checked with its two neighbouring doubles; optional further bytes give a half-way
// case of the fifteenth digit, checked the same way.

#include "core/numbertext.h"

#include "fuzzcheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace talviren;

namespace {

// The value's magnitude at 15 significant digits, as a C-locale decimal text.
std::string fifteenDigits(double magnitude) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17e", magnitude); // d.ddddddddddddddddde±xx
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    int exponent = std::atoi(p + 1);
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        int i = 14;
        while (i >= 0 && digits[std::size_t(i)] == '9')
            digits[std::size_t(i--)] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[std::size_t(i)];
        }
    }
    return digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
}

void checkNumberText(double value, const std::string& sep) {
    const std::string text = numberText(value, sep);
    const char* t = text.c_str();

    if (std::isnan(value)) {
        FUZZ_CHECK(text == "NAN", "NaN gave '%s'", t);
        return;
    }
    if (std::isinf(value)) {
        FUZZ_CHECK(text == (value < 0 ? "-INF" : "INF"), "%g gave '%s'", value, t);
        return;
    }
    if (value == 0) {
        FUZZ_CHECK(text == "0", "zero (%g) gave '%s'", value, t);
        return;
    }

    // Shape: [-] digits [sep digits] [E [-] digits]
    std::size_t i = 0, separators = 0, mantissaEnd = std::string::npos;
    FUZZ_CHECK((text[0] == '-') == (value < 0), "%.17g gave '%s': sign", value, t);
    if (text[0] == '-')
        ++i;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == sep[0]) {
            ++separators;
            FUZZ_CHECK(i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9',
                       "%.17g gave '%s': separator without digits after it", value, t);
            continue;
        }
        if (c == 'E') {
            mantissaEnd = i;
            break;
        }
        FUZZ_CHECK(c >= '0' && c <= '9', "%.17g gave '%s': character '%c' (group separator?)",
                   value, t, c);
    }
    FUZZ_CHECK(separators <= 1, "%.17g gave '%s': %zu separators", value, t, separators);
    const std::string mantissa = text.substr(0, mantissaEnd);
    if (separators == 1)
        FUZZ_CHECK(mantissa.back() != '0', "%.17g gave '%s': trailing zero", value, t);

    const double magnitude = std::fabs(value);
    const std::string reference = fifteenDigits(magnitude);
    const double rounded = std::strtod(reference.c_str(), nullptr);
    if (mantissaEnd == std::string::npos) {
        FUZZ_CHECK(rounded >= 1e-4 && rounded < 1e15,
                   "%.17g gave '%s': fixed notation outside 1e-4 to 1e15", value, t);
    } else {
        FUZZ_CHECK(rounded < 1e-4 || rounded >= 1e15,
                   "%.17g gave '%s': scientific notation inside 1e-4 to 1e15", value, t);
        const std::string exponent = text.substr(mantissaEnd + 1);
        const std::size_t first = exponent[0] == '-';
        FUZZ_CHECK(exponent.size() > first &&
                       exponent.find_first_not_of("0123456789", first) == std::string::npos &&
                       (exponent[first] != '0' || exponent.size() == first + 1),
                   "%.17g gave '%s': exponent", value, t);
    }
    // Significant digits of the mantissa, trailing zeros of a whole number aside.
    std::string digits;
    for (char c : mantissa)
        if (c >= '0' && c <= '9')
            digits += c;
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    FUZZ_CHECK(digits.size() <= 15, "%.17g gave '%s': %zu digits", value, t, digits.size());

    std::string c_text = text;
    for (char& c : c_text)
        if (c == sep[0])
            c = '.';
    const double parsed = std::fabs(std::strtod(c_text.c_str(), nullptr));
    FUZZ_CHECK(parsed == rounded, "%.17g gave '%s', which reads %.17g, not %s", value, t, parsed,
               reference.c_str());
}

// The value and its two neighbours.
void checkAround(double value, const std::string& sep) {
    checkNumberText(value, sep);
    checkNumberText(std::nextafter(value, -HUGE_VAL), sep);
    checkNumberText(std::nextafter(value, HUGE_VAL), sep);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8)
        return 0;
    double value;
    std::memcpy(&value, data, 8);
    const std::string sep = size > 8 && (data[8] & 1) ? "." : ",";
    checkAround(value, sep);
    // Bytes 9 to 16 and 17, when present: fifteen digits and an exponent, followed by a 5,
    // the doubles nearest to a half-way case of the fifteenth digit.
    if (size >= 18) {
        std::uint64_t digits;
        std::memcpy(&digits, data + 9, 8);
        const int exponent = static_cast<std::int8_t>(data[17]) * 3;
        const std::string halfway = std::to_string(100000000000000 + digits % 900000000000000) +
                                    "5e" + std::to_string(exponent);
        checkAround(std::strtod(halfway.c_str(), nullptr), sep);
    }
    return 0;
}
