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

namespace {

// The object whose font list the application's constructor starts (the first of those
// alive), and whether the list was filled on its thread.
FontConfigurationAhead* armed = nullptr;
std::atomic<bool> filledAhead{false};

} // namespace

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

// The thread: the configuration, then Qt's font list when the application asks for it
// (an invalid `fontList` asks nothing).
void readAhead(std::promise<void> read, std::future<bool> fontList) {
    readConfiguration();
    read.set_value();
    if (fontList.valid() && fontList.get()) {
        QFontDatabase::families();
        filledAhead = true;
    }
}

} // namespace
#endif

FontConfigurationAhead::FontConfigurationAhead() {
#ifdef TALVIREN_HAVE_FONTCONFIG
    putStartupIdLast();
    // The first object alive fills the font list; the others only read.
    const bool fills = !armed;
    std::future<bool> fontList;
    if (fills)
        fontList = fontList_.get_future();
    try {
        std::promise<void> read;
        configurationRead_ = read.get_future();
        reader_ = std::thread(readAhead, std::move(read), std::move(fontList));
    } catch (const std::system_error&) {
        // No thread to be had: Qt reads the configuration itself at the first text, and
        // fills its font list there too.
        return;
    }
    if (!fills)
        return;
    armed = this;
    static const bool registered = [] {
        // Called by the application's constructor once its window system connection
        // stands; the routines end as the application begins to be taken down.
        qAddPreRoutine(startFontList);
        qAddPostRoutine(joinFontList);
        return true;
    }();
    Q_UNUSED(registered);
    // An application that stands already has connected.
    if (QCoreApplication::instance())
        startFontList();
#endif
}

FontConfigurationAhead::~FontConfigurationAhead() {
    finish();
    if (armed == this)
        armed = nullptr;
}

bool FontConfigurationAhead::fontListFilledAhead() {
    return filledAhead.load();
}

void FontConfigurationAhead::answerFontList(bool fill) {
    if (fontListAnswered_)
        return;
    fontListAnswered_ = true;
    fontList_.set_value(fill);
}

void FontConfigurationAhead::startFontList() {
    if (armed)
        armed->answerFontList(qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
}

void FontConfigurationAhead::joinFontList() {
    if (armed)
        armed->finish();
}

void FontConfigurationAhead::finish() {
    answerFontList(false);
    if (reader_.joinable())
        reader_.join();
}

void FontConfigurationAhead::wait() {
    if (configurationRead_.valid())
        configurationRead_.wait();
}

} // namespace talviren
