#pragma once
// The regional conventions of a Qt locale (the system's at start-up), read into the core's
// plain RegionalSettings.

#include "core/regionalsettings.h"

class QLocale;

namespace talviren {

RegionalSettings regionalSettingsOf(const QLocale& locale);

} // namespace talviren
