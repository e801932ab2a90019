#pragma once
// The ten places of a masked date field: day, month and year in a regional order, two-digit
// day and month places and four year places, with the regional date separator between them.
// Day-first ("dd/mm/yyyy") with "/" is the default; month-first puts the month's two places
// first ("mm/dd/yyyy"), year-first the year's four ("yyyy-mm-dd"). A separator that is not
// one printable character other than a blank or a digit is "/".

#include <QChar>
#include <QDate>
#include <QString>

namespace talviren {

struct DateLayout {
    enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

    static constexpr int kLength = 10;

    Order order = Order::DayMonthYear;
    QChar separator = u'/';

    DateLayout() = default;
    DateLayout(Order order, QChar separator);

    // The separator a layout takes for a given one: the same, or "/" when it cannot stand in
    // a place of its own (not one printable character, a blank or a digit).
    static QChar usableSeparator(const QString& separator);

    bool isDigitPlace(int index) const;
    // The first of the four year places.
    int yearStart() const { return order == Order::YearMonthDay ? 0 : 6; }
    // The first place of the part after the one holding index (a separator belongs to the
    // part before it); -1 from the last part.
    int nextPartStart(int index) const;

    // The value with every digit place blank: "  /  /    ", "    -  -  ", ...
    QString emptyValue() const;
    // A date in the ten places, each part with leading zeros.
    QString text(int year, int month, int day) const;
    QString text(const QDate& date) const { return text(date.year(), date.month(), date.day()); }

    friend bool operator==(const DateLayout&, const DateLayout&) = default;
};

} // namespace talviren
