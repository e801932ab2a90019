#include "desktop/fontsetup.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

#include <atomic>

#ifdef TALVIREN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <clocale>
#include <system_error>
#endif

namespace talviren {

namespace {

// The object that prepares the fonts (the first of those alive), whether its thread runs,
// and whether the font list was filled there.
FontConfigurationAhead* armed = nullptr;
std::atomic<bool> threadRunning{false};
std::atomic<bool> filledAhead{false};

#ifdef TALVIREN_HAVE_FONTCONFIG
// The thread: the configuration, and for a GUI application Qt's font list from it, which
// Qt fills holding its font database's lock, so that the program's first text waits for
// the list instead of reading the configuration a second time.
//
// fontconfig reads the numbers of its files through the C library, which follows the
// locale, and converts them for whichever locale is in force; Qt sets the process's locale
// meanwhile. This thread keeps the C locale of its own throughout, so that no number is
// read half in one locale and half in the other.
void prepareFonts(bool fillFontList) {
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const locale_t previous = c ? uselocale(c) : locale_t(0);
    if (fillFontList) {
        QFontDatabase::families();
        filledAhead = true;
    } else {
        FcInit();
    }
    if (c) {
        uselocale(previous);
        freelocale(c);
    }
}
#endif

} // namespace

FontConfigurationAhead::FontConfigurationAhead() {
#ifdef TALVIREN_HAVE_FONTCONFIG
    if (armed)
        return; // the first object alive prepares the fonts
    armed = this;
    static const bool registered = [] {
        // Called by the application's constructor once its window system connection
        // stands, and as the application begins to be taken down.
        qAddPreRoutine(startAhead);
        qAddPostRoutine(endAhead);
        return true;
    }();
    Q_UNUSED(registered);
    // An application that stands already has connected.
    if (QCoreApplication::instance())
        start();
#endif
}

FontConfigurationAhead::~FontConfigurationAhead() {
    wait();
    if (armed == this)
        armed = nullptr;
}

bool FontConfigurationAhead::fontListFilledAhead() {
    return filledAhead.load();
}

bool FontConfigurationAhead::running() {
    return threadRunning.load();
}

void FontConfigurationAhead::startAhead() {
    if (armed)
        armed->start();
}

void FontConfigurationAhead::endAhead() {
    if (armed)
        armed->wait();
}

void FontConfigurationAhead::start() {
#ifdef TALVIREN_HAVE_FONTCONFIG
    if (reader_.joinable())
        return;
    const bool fill = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    threadRunning = true;
    try {
        reader_ = std::thread(prepareFonts, fill);
    } catch (const std::system_error&) {
        // No thread to be had: Qt reads the configuration itself at the first text.
        threadRunning = false;
    }
#endif
}

void FontConfigurationAhead::wait() {
    if (!reader_.joinable())
        return;
    reader_.join();
    threadRunning = false;
}

} // namespace talviren
