/*
 * Reads a locale into plain UTF-8 strings, then derives the date layout from those strings alone,
 * so settings built without a locale go through the same second step.
 */
#include "assessment/regional.h"

#include "core/birthdate.h"

#include <QLocale>

namespace talviren {

RegionalSettings regionalSettingsOf(const QLocale& locale) {
    RegionalSettings r;
    r.decimalSeparator = locale.decimalPoint().toStdString();
    r.shortDatePattern = locale.dateFormat(QLocale::ShortFormat).toStdString();
    const std::string_view separator = dateSeparatorOf(r.shortDatePattern);
    // The size is passed along because a string_view need not end in a null character.
    const QChar usable = DateLayout::usableSeparator(
        QString::fromUtf8(separator.data(), static_cast<qsizetype>(separator.size())));
    r.dateSeparator = QString(usable).toStdString();
    return r;
}

DateLayout dateLayoutOf(const RegionalSettings& settings) {
    DateLayout layout;
    switch (dateOrderOf(settings.shortDatePattern)) {
    case DateOrder::DayMonthYear:
        layout.order = DateLayout::Order::DayMonthYear;
        break;
    case DateOrder::MonthDayYear:
        layout.order = DateLayout::Order::MonthDayYear;
        break;
    case DateOrder::YearMonthDay:
        layout.order = DateLayout::Order::YearMonthDay;
        break;
    }
    // Checked again here, since the settings may not come from regionalSettingsOf; the separator
    // is taken from its own field, not from the pattern that gave the order.
    layout.separator = DateLayout::usableSeparator(QString::fromStdString(settings.dateSeparator));
    return layout;
}

} // namespace talviren
