#include "widgets/fontsetup.h"

#ifdef TALVIREN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <system_error>
#endif

namespace talviren {

#ifdef TALVIREN_HAVE_FONTCONFIG
namespace {

// Qt takes the launcher's start-up notification id out of the environment while it
// connects to the window system, and taking a variable out moves every later one a place
// back: fontconfig, reading the environment on the other thread at that moment, could step
// over one (HOME, or one of its own). Put last, the id takes only itself out.
void putStartupIdLast() {
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    if (!id)
        return;
    const std::string value = id;
    unsetenv("DESKTOP_STARTUP_ID");
    setenv("DESKTOP_STARTUP_ID", value.c_str(), 1);
}

void readConfiguration() {
    // fontconfig reads the numbers of its files through the C library, which follows the
    // locale, and converts them for whichever locale is in force; Qt sets the process's
    // locale meanwhile. This thread keeps the C locale of its own throughout, so that no
    // number is read half in one locale and half in the other.
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const locale_t previous = c ? uselocale(c) : locale_t(0);
    FcInit();
    if (c) {
        uselocale(previous);
        freelocale(c);
    }
}

} // namespace
#endif

FontConfigurationAhead::FontConfigurationAhead() {
#ifdef TALVIREN_HAVE_FONTCONFIG
    putStartupIdLast();
    try {
        reader_ = std::thread(readConfiguration);
    } catch (const std::system_error&) {
        // No thread to be had: Qt reads the configuration itself at the first text.
    }
#endif
}

FontConfigurationAhead::~FontConfigurationAhead() {
    wait();
}

void FontConfigurationAhead::wait() {
    if (reader_.joinable())
        reader_.join();
}

} // namespace talviren
