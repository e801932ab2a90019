#include "core/numbertext.h"

#include "core/extended.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace talviren {
namespace {

// A positive finite magnitude as decimal digits d1 d2 ... with exponent E, meaning
// 0.d1d2... x 10^E.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// The magnitude's exact decimal expansion rounded to nearest at 18 significant digits.
Decimal eighteenDigits(double magnitude) {
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
    (void)ec; // 64 characters always hold 18 digits and an exponent
    // buffer holds d.ddddddddddddddddde[+-]xx
    Decimal d;
    const char* p = buffer;
    d.digits.push_back(*p++);
    if (*p == '.')
        ++p;
    while (p != end && *p != 'e')
        d.digits.push_back(*p++);
    int exp10 = 0;
    if (p != end)
        std::from_chars(p + 1 + (p[1] == '+'), end, exp10);
    d.exponent = exp10 + 1;
    return d;
}

// Keeps `keep` leading digits (keep >= 0), rounding up when the first dropped digit is 5
// or more, carrying as far as needed. Trailing zeros are then dropped; an empty result
// means the value rounded to zero.
void roundHalfUp(Decimal& d, int keep) {
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (static_cast<std::size_t>(keep) < d.digits.size()) {
        const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
        d.digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
                d.digits[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++d.digits[static_cast<std::size_t>(i)];
            } else {
                d.digits.insert(d.digits.begin(), '1');
                ++d.exponent;
            }
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

// Fixed notation: for E >= 1 the first E digits (completed with zeros), then the
// separator and the remaining digits if any; for E <= 0 "0", the separator, -E zeros
// and the digits.
void appendFixed(std::string& text, const Decimal& d, std::string_view sep) {
    const std::string& g = d.digits;
    if (d.exponent >= 1) {
        const auto whole = static_cast<std::size_t>(d.exponent);
        text += g.substr(0, whole);
        if (g.size() < whole)
            text.append(whole - g.size(), '0');
        if (g.size() > whole) {
            text += sep;
            text += g.substr(whole);
        }
    } else {
        text += '0';
        text += sep;
        text.append(static_cast<std::size_t>(-d.exponent), '0');
        text += g;
    }
}

std::string nonFinite(double value) {
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

} // namespace

std::string numberText(double value, std::string_view sep) {
    if (!std::isfinite(value))
        return nonFinite(value);
    if (value == 0)
        return "0";
    Decimal d = eighteenDigits(std::fabs(value));
    roundHalfUp(d, 15);
    const int E = d.exponent;
    const std::string& g = d.digits;
    std::string text = value < 0 ? "-" : "";
    if (E >= -3 && E <= 15) {
        appendFixed(text, d, sep);
    } else {
        text += g[0];
        if (g.size() > 1) {
            text += sep;
            text += g.substr(1);
        }
        text += 'E';
        text += std::to_string(E - 1);
    }
    return text;
}

double markPercent(double v, double a, double b, double c) {
    const double T = std::fabs(a) + std::fabs(b) + std::fabs(c);
    if (T == 0)
        return 100;
    return ((Extended(std::fabs(v)) * Extended(100)) / Extended(T)).toDouble();
}

std::string percentText(double p, std::string_view sep) {
    if (!std::isfinite(p))
        return nonFinite(p) + " %";
    std::string text;
    if (p != 0) {
        Decimal d = eighteenDigits(std::fabs(p));
        // Keep the digits down to the second decimal.
        roundHalfUp(d, d.exponent + 2);
        if (!d.digits.empty()) {
            if (p < 0)
                text += '-';
            appendFixed(text, d, sep);
        }
    }
    if (text.empty())
        text = "0";
    return text + " %";
}

std::optional<int> parseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch < '0' || ch > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (ch - '0');
        if (magnitude > std::int64_t{std::numeric_limits<int>::max()} + 1)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace talviren
