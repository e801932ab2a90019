#include "assessment/regional.h"

#include "core/birthdate.h"

#include <QLocale>

namespace talviren {

RegionalSettings regionalSettingsOf(const QLocale& locale) {
    RegionalSettings r;
    r.decimalSeparator = locale.decimalPoint().toStdString();
    r.shortDatePattern = locale.dateFormat(QLocale::ShortFormat).toStdString();
    r.dateSeparator = std::string(DateSeparatorOf(r.shortDatePattern));
    return r;
}

} // namespace talviren
