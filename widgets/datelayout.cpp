/*
 * Works out which of a date text's ten places hold digits and which the separator, and builds
 * blank and filled texts to match. The separators sit at 4 and 7 year-first and at 2 and 5
 * otherwise. isDigitPlace(), nextPartStart() and text() each spell this out, so they must change
 * together.
 */
#include "widgets/datelayout.h"

namespace talviren {

DateLayout::DateLayout(Order order_, QChar separator_) : order(order_), separator(separator_) {}

QChar DateLayout::usableSeparator(const QString& text) {
    // The size counts UTF-16 units, so a character stored as a surrogate pair has size 2 and gives
    // "/".
    if (text.size() == 1) {
        const QChar c = text.at(0);
        if (c.isPrint() && !c.isSpace() && !c.isDigit())
            return c;
    }
    return u'/';
}

bool DateLayout::isDigitPlace(int index) const {
    if (index < 0 || index >= kLength)
        return false;
    if (order == Order::YearMonthDay)
        return index != 4 && index != 7;
    return index != 2 && index != 5;
}

int DateLayout::nextPartStart(int index) const {
    const int first = order == Order::YearMonthDay ? 4 : 2;
    const int second = order == Order::YearMonthDay ? 7 : 5;
    // Day-first, index 2 gives 3, index 4 gives 6 and index 7 gives -1.
    if (index <= first)
        return first + 1;
    if (index <= second)
        return second + 1;
    return -1;
}

QString DateLayout::emptyValue() const {
    QString value(kLength, u' ');
    for (int i = 0; i < kLength; ++i)
        if (!isDigitPlace(i))
            value[i] = separator;
    return value;
}

QString DateLayout::text(int year, int month, int day) const {
    // The widths are minimums: 7 becomes "0007", but a five-digit year would make the text longer
    // than kLength.
    const QString y = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    const QString m = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    const QString d = QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
    switch (order) {
    case Order::MonthDayYear:
        return m + separator + d + separator + y;
    case Order::YearMonthDay:
        return y + separator + m + separator + d;
    case Order::DayMonthYear:
        break;
    }
    return d + separator + m + separator + y;
}

} // namespace talviren
