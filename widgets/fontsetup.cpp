#include "widgets/fontsetup.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

#include <atomic>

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

void readConfiguration(std::promise<void> done) {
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
    done.set_value();
}

} // namespace
#endif

namespace {

// The object whose font list the application's constructor starts (the first of those
// alive), and whether the list was filled on its thread.
FontConfigurationAhead* armed = nullptr;
std::atomic<bool> filledAhead{false};

} // namespace

FontConfigurationAhead::FontConfigurationAhead() {
#ifdef TALVIREN_HAVE_FONTCONFIG
    putStartupIdLast();
    try {
        std::promise<void> read;
        configurationRead_ = read.get_future().share();
        reader_ = std::thread(readConfiguration, std::move(read));
    } catch (const std::system_error&) {
        // No thread to be had: Qt reads the configuration itself at the first text, and
        // fills its font list there too.
        return;
    }
    if (!armed)
        armed = this;
    static const bool registered = [] {
        // Called by the application's constructor once its window system connection
        // stands; the routines end as the application begins to be taken down.
        qAddPreRoutine(startFontList);
        qAddPostRoutine(joinFontList);
        return true;
    }();
    Q_UNUSED(registered);
#endif
}

FontConfigurationAhead::~FontConfigurationAhead() {
    if (lister_.joinable())
        lister_.join();
    if (armed == this)
        armed = nullptr;
    wait();
}

bool FontConfigurationAhead::fontListFilledAhead() {
    return filledAhead.load();
}

void FontConfigurationAhead::startFontList() {
    FontConfigurationAhead* ahead = armed;
    if (!ahead || ahead->lister_.joinable() ||
        !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    try {
        ahead->lister_ = std::thread([read = ahead->configurationRead_] {
            read.wait();
            QFontDatabase::families();
            filledAhead = true;
        });
    } catch (const std::system_error&) {
        // No thread to be had: Qt fills its font list at the first text.
    }
}

void FontConfigurationAhead::joinFontList() {
    if (armed && armed->lister_.joinable())
        armed->lister_.join();
}

void FontConfigurationAhead::wait() {
    if (reader_.joinable())
        reader_.join();
}

} // namespace talviren
