#pragma once
// The system's font configuration and Qt's font list, prepared on a thread of their own
// while the program builds its windows. Where Qt draws text through fontconfig (Linux and
// the other free desktops), reading that configuration (some fifty XML files and the font
// caches) and filling Qt's font list from it is the largest single piece of the program's
// start-up; done ahead, the first text the program lays out finds them ready (or waits for
// the list, which Qt guards for use from any thread). Elsewhere nothing happens.
//
// Construct it before the QApplication and call wait() once the windows are built, before
// the event loop shows the first of them. The thread starts as the application's
// constructor ends (Qt's pre-routine), and wait() ends it:
//
//   - fontconfig reads the environment (HOME, the XDG folders, its own variables) with the
//     C library's getenv, which nothing guards against a concurrent setenv or unsetenv.
//     So the thread runs only while nothing changes the environment: Qt takes the
//     launcher's start-up notification id (DESKTOP_STARTUP_ID) out of it while it connects
//     to the window system, inside the application's constructor and before the thread
//     starts; it takes the activation token (XDG_ACTIVATION_TOKEN) out only when a window
//     asks to be activated, after wait(); the program itself never changes it.
//   - the thread keeps a C locale of its own, so that the numbers of the configuration are
//     read alike whatever locale Qt sets for the process meanwhile.
//
// The thread is over before the application object is taken down, wait() or not.

#include <thread>

namespace talviren {

class FontConfigurationAhead {
public:
    FontConfigurationAhead();
    // Waits for the thread, if wait() has not.
    ~FontConfigurationAhead();

    FontConfigurationAhead(const FontConfigurationAhead&) = delete;
    FontConfigurationAhead& operator=(const FontConfigurationAhead&) = delete;

    // Returns once the configuration is read and Qt's font list filled, and the thread has
    // ended; at once when nothing is being prepared.
    void wait();

    // Whether Qt's font list was filled on the thread (for the tests; it is set once the
    // filling is over).
    static bool fontListFilledAhead();
    // Whether a thread of the font set-up is running: from just before it starts to its end
    // (for the tests, which check that nothing changes the environment meanwhile).
    static bool running();

private:
    static void startAhead();
    static void endAhead();
    void start();

    std::thread reader_;
};

} // namespace talviren
