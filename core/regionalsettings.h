#pragma once
// RegionalSettings: the user's regional conventions the calculation reads, as plain data:
// the decimal separator of numbers and percentages, and the short-date pattern with its
// separator. The program's users have French settings, which are the defaults.

#include <string>

namespace talviren {

struct RegionalSettings {
    std::string decimalSeparator = ",";
    std::string shortDatePattern = "dd/MM/yyyy";
    std::string dateSeparator = "/";

    static RegionalSettings french() { return {}; }

    friend bool operator==(const RegionalSettings&, const RegionalSettings&) = default;
};

} // namespace talviren
