#pragma once
// What the program says when it finds no window system to open its window on. Qt's
// application object ends the process from within its constructor when no platform can
// be loaded and connected (no display, a display that does not answer, a platform asked
// for that does not exist): a fatal message, Qt's advice in English to reinstall, and an
// abort. Held across that constructor, a WindowSystemGuard turns that end into one short
// French line on standard error and exit status 1, with no core dump. The line says that
// no screen is available, or, on a Wayland desktop whose Qt has no Wayland platform, that
// this platform is missing and which package brings it.
//
// While it is held, the messages Qt gives on the way (which display it could not reach,
// which plugins it tried) are held back: a start that fails writes the one French line, and
// once the application object is up, release() hands them to the handler that was in place
// before, so a start that works writes what it always wrote. Construct it right before the
// QApplication and release it right after; it costs the start-up one handler swap.

#include <QString>

namespace talviren {

class WindowSystemGuard {
public:
    WindowSystemGuard();
    // Releases the guard if release() has not.
    ~WindowSystemGuard();

    WindowSystemGuard(const WindowSystemGuard&) = delete;
    WindowSystemGuard& operator=(const WindowSystemGuard&) = delete;

    // The application object exists: puts the previous message handler back and hands it
    // the messages held back meanwhile, in their order.
    void release();

    // The line written on standard error (without its line end), given Qt's fatal message:
    // that Qt's Wayland platform is missing where a Wayland display is there and Qt found
    // no Wayland platform, that no screen is available otherwise.
    static QString failureMessage(const QString& qtMessage = {});

    // A Wayland display is there (WAYLAND_DISPLAY names a socket that exists), and Qt's
    // fatal message lists the platforms it found, none of them Wayland's (qt6-wayland is
    // not installed): the desktop may have no X server for Qt's xcb platform to fall
    // back to.
    static bool waylandPlatformMissing(const QString& qtMessage);

private:
    bool held_ = true;
};

} // namespace talviren
