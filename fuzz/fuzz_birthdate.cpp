// The birth-date reader on arbitrary bytes. Input: a short-date pattern line, a current
// year line, then the text (any bytes). Properties: the reader never fails on any bytes;
// a date it reads is a valid Gregorian date from year 1 to 9999; blanks in front of the
// text change nothing; and the date written back in the pattern's order with the pattern's
// separator reads as the same date.

#include "core/birthdate.h"

#include "fuzzcheck.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace talviren;

namespace {

bool validDate(const CalendarDate& d) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1)
        return false;
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    return d.day <= days[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

// The order letter the pattern starts with: 'd', 'm' or 'y'.
char orderOf(std::string_view pattern) {
    for (char c : pattern) {
        if (c == 'd' || c == 'D')
            return 'd';
        if (c == 'm' || c == 'M')
            return 'm';
        if (c == 'y' || c == 'Y')
            return 'y';
    }
    return 'd';
}

std::string twoDigits(int n) {
    return std::string{char('0' + n / 10), char('0' + n % 10)};
}

std::string fourDigits(int n) {
    return twoDigits(n / 100) + twoDigits(n % 100);
}

std::string written(const CalendarDate& d, char order, std::string_view sep) {
    const std::string s(sep);
    switch (order) {
    case 'm':
        return twoDigits(d.month) + s + twoDigits(d.day) + s + fourDigits(d.year);
    case 'y':
        return fourDigits(d.year) + s + twoDigits(d.month) + s + twoDigits(d.day);
    default:
        return twoDigits(d.day) + s + twoDigits(d.month) + s + fourDigits(d.year);
    }
}

std::string_view nextLine(std::string_view& rest) {
    const auto nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view pattern = nextLine(rest);
    const std::string_view yearLine = nextLine(rest);
    int currentYear = 2025;
    std::from_chars(yearLine.data(), yearLine.data() + yearLine.size(), currentYear);
    const std::string text(rest); // its own allocation, so ASan sees reads past its end

    const std::string_view sep = dateSeparatorOf(pattern);
    FUZZ_CHECK(!sep.empty() && sep.size() <= pattern.size() + 1,
               "pattern '%.*s' gave a separator of %zu bytes", int(pattern.size()), pattern.data(),
               sep.size());

    const auto date = readDate(text, pattern, sep, currentYear);
    const auto blanked = readDate("   " + text, pattern, sep, currentYear);
    FUZZ_CHECK(date == blanked, "text '%s', pattern '%.*s': leading blanks changed the result",
               text.c_str(), int(pattern.size()), pattern.data());
    if (!date)
        return 0;
    FUZZ_CHECK(validDate(*date), "text '%s', pattern '%.*s', year %d: read %d-%d-%d", text.c_str(),
               int(pattern.size()), pattern.data(), currentYear, date->year, date->month,
               date->day);

    // Written back with four year digits the date reads the same, unless the separator
    // itself holds digits or blanks (then the written text is ambiguous).
    if (sep.find_first_of("0123456789 ") == std::string_view::npos) {
        const std::string again = written(*date, orderOf(pattern), sep);
        const auto reread = readDate(again, pattern, sep, currentYear);
        FUZZ_CHECK(reread == date, "text '%s', pattern '%.*s': written back as '%s' it reads %s",
                   text.c_str(), int(pattern.size()), pattern.data(), again.c_str(),
                   reread ? "another date" : "nothing");
    }
    return 0;
}
