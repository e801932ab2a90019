#pragma once
// The regional conventions of a Qt locale (the system's at start-up), read into the core's
// plain RegionalSettings, and the date layout of the sheet's date fields that goes with
// them, so that what the fields show is what the birth-date reader reads.

#include "core/regionalsettings.h"
#include "widgets/datelayout.h"

class QLocale;

namespace talviren {

// The decimal separator, the short-date pattern, and its date separator; a separator that
// cannot stand in a place of its own in the date fields (DateLayout::usableSeparator) is
// "/", for the fields and the reader alike.
RegionalSettings regionalSettingsOf(const QLocale& locale);

// The order of the short-date pattern and the date separator.
DateLayout dateLayoutOf(const RegionalSettings& settings);

} // namespace talviren
