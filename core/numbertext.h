#pragma once
// The texts of computed numbers: the result fields' general number text, and the charts'
// percent marks. The decimal separator is passed in (the user's regional one, a comma
// under French settings); no thousands separator is ever written.

#include <optional>
#include <string>
#include <string_view>

namespace talviren {

// A value in the general format with up to 15 significant digits, trailing zeros dropped,
// fixed notation for magnitudes from 1e-4 to just below 1e15, scientific ("1,5E-5")
// otherwise. Not-a-number and infinities read "NAN", "INF" and "-INF".
std::string numberText(double value, std::string_view decimalSeparator);

// The share of |v| in |a| + |b| + |c|, in percent; 100 when the three are zero.
double markPercent(double v, double a, double b, double c);

// A percentage by the pattern "##0.## %": at most two decimals, a third decimal of 5 or more
// rounding up, trailing zeros and a bare separator dropped, then " %".
std::string percentText(double p, std::string_view decimalSeparator);

// A whole-number text: optional blanks, an optional sign, decimal digits, within the
// range of a 32-bit int. Anything else gives nothing.
std::optional<int> parseInteger(std::string_view text);

} // namespace talviren
