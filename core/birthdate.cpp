/*
 * Parses a date in two stages. A Scanner first walks the text once and collects three numbers by
 * position, with the separator required between them; only then does the pattern decide which
 * number is the day, the month and the year. The year is settled before the day is checked,
 * because the length of February depends on it. A failure at any stage gives an empty result
 * without a reason.
 */
#include "core/birthdate.h"

#include <array>
#include <cstdint>

namespace talviren {

DateOrder dateOrderOf(std::string_view pattern) {
    using Order = DateOrder;
    for (char ch : pattern) {
        switch (ch) {
        case 'd':
        case 'D':
            return Order::DayMonthYear;
        case 'm':
        case 'M':
            return Order::MonthDayYear;
        case 'y':
        case 'Y':
            return Order::YearMonthDay;
        default:
            break;
        }
    }
    return Order::DayMonthYear;
}

namespace {

struct Number {
    std::int64_t value = 0; // saturates far above any valid date part
    // Counted apart from the value, leading zeros included, because the length decides how a year
    // is read: "05" goes through windowedYear(), "0005" is the year 5.
    std::size_t digits = 0;
};

// Keeps views only, so the text and the separator must outlive it. pos_ moves forward only and
// never passes the end of the text; a failed number() or separator() may still have skipped
// blanks.
class Scanner {
public:
    Scanner(std::string_view text, std::string_view separator) : text_(text), sep_(separator) {}

    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
    }

    std::optional<Number> number() {
        skipBlanks();
        Number n;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            // Growth stops once the value has seven digits, at most 9,999,999, so a long run of
            // digits cannot overflow. The remaining digits are still consumed, and the range
            // checks in readDate() refuse the value.
            if (n.value < 1'000'000)
                n.value = n.value * 10 + (text_[pos_] - '0');
            ++n.digits;
            ++pos_;
        }
        if (n.digits == 0)
            return std::nullopt;
        return n;
    }

    bool separator() {
        skipBlanks();
        // An empty separator never matches, so readDate() then fails before the second number.
        // Near the end substr() gives a shorter piece, which doesn't match either.
        if (sep_.empty() || text_.substr(pos_, sep_.size()) != sep_)
            return false;
        pos_ += sep_.size();
        return true;
    }

    bool atEnd() const { return pos_ == text_.size(); }

private:
    std::string_view text_;
    std::string_view sep_;
    std::size_t pos_ = 0;
};

int daysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// A one- or two-digit year placed in the hundred years starting 50 years before now.
std::int64_t windowedYear(std::int64_t yy, int currentYear) {
    // For 2024 the window starts at 1974 and the century is 1900: 74 gives 1974, while 73 gives
    // 1973, which is too early and becomes 2073. Adding 100 before the second remainder keeps it
    // from being negative when start is.
    const std::int64_t start = std::int64_t{currentYear} - 50;
    std::int64_t century = start - ((start % 100) + 100) % 100;
    std::int64_t year = century + yy;
    if (year < start)
        year += 100;
    return year;
}

} // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::string_view dateSeparatorOf(std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const auto ch = static_cast<unsigned char>(pattern[i]);
        const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        if (letter || ch == ' ')
            continue;
        std::size_t length = 1; // a whole UTF-8 sequence
        // Continuation bytes have the form 10xxxxxx; taking them along keeps a multi-byte
        // separator whole. The result is a view into the pattern, which must outlive it.
        if (ch >= 0xC0) {
            while (i + length < pattern.size() &&
                   (static_cast<unsigned char>(pattern[i + length]) & 0xC0) == 0x80)
                ++length;
        }
        return pattern.substr(i, length);
    }
    return "/";
}

std::optional<CalendarDate> readDate(std::string_view text, std::string_view pattern,
                                     std::string_view separator, int currentYear) {
    Scanner scan(text, separator);
    std::array<Number, 3> n;
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0 && !scan.separator())
            return std::nullopt;
        auto number = scan.number();
        if (!number)
            return std::nullopt;
        n[i] = *number;
    }
    scan.separator(); // one more separator may follow
    scan.skipBlanks();
    if (!scan.atEnd())
        return std::nullopt;

    Number day, month, year;
    switch (dateOrderOf(pattern)) {
    case DateOrder::DayMonthYear:
        day = n[0], month = n[1], year = n[2];
        break;
    case DateOrder::MonthDayYear:
        month = n[0], day = n[1], year = n[2];
        break;
    case DateOrder::YearMonthDay:
        year = n[0], month = n[1], day = n[2];
        break;
    }
    std::int64_t y = year.value;
    if (year.digits <= 2)
        y = windowedYear(y, currentYear);
    // The month must be checked before daysInMonth(), which uses month - 1 as an index. The
    // narrowing to int also waits until the values are known to be small.
    if (y < 1 || y > 9999 || month.value < 1 || month.value > 12)
        return std::nullopt;
    const int yi = static_cast<int>(y), mi = static_cast<int>(month.value);
    if (day.value < 1 || day.value > daysInMonth(yi, mi))
        return std::nullopt;
    return CalendarDate{yi, mi, static_cast<int>(day.value)};
}

} // namespace talviren
