#pragma once
// The system's font configuration, read on a thread of its own while the application
// object connects to the window system. Where Qt draws text through fontconfig (Linux and
// the other free desktops), reading that configuration (some fifty XML files and the font
// caches) is the largest single piece of the program's start-up; read ahead, the first
// font the program asks for finds it ready. Elsewhere there is nothing to read and nothing
// happens.
//
// Construct it before the QApplication, while the process has one thread, and call wait()
// right after: fontconfig keeps one configuration per process, which Qt reads at the first
// text, and that first text must find it whole.

#include <thread>

namespace talviren {

class FontConfigurationAhead {
public:
    FontConfigurationAhead();
    // Waits for the reading, if wait() has not.
    ~FontConfigurationAhead();

    FontConfigurationAhead(const FontConfigurationAhead&) = delete;
    FontConfigurationAhead& operator=(const FontConfigurationAhead&) = delete;

    // Returns once the configuration is read; at once when nothing is being read.
    void wait();

private:
    std::thread reader_;
};

} // namespace talviren
