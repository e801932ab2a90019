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
//
// Then the same thread waits, already running, until the application object has connected
// to the window system (Qt says so from within its constructor, moments before the
// constructor returns), and fills Qt's own font list from that configuration while the
// application object finishes and the program goes on. A thread started only at that
// moment would often be on its way still when the program's first text needs the list,
// and the main thread would fill it itself. Qt's font list is guarded for use from any
// thread, and the first text the program lays out waits for the list if it is not
// complete yet. The thread is over before the application object is taken down.

#include <future>
#include <thread>

namespace talviren {

class FontConfigurationAhead {
public:
    FontConfigurationAhead();
    // Waits for the reading, if wait() has not, and for the thread to end.
    ~FontConfigurationAhead();

    FontConfigurationAhead(const FontConfigurationAhead&) = delete;
    FontConfigurationAhead& operator=(const FontConfigurationAhead&) = delete;

    // Returns once the configuration is read; at once when nothing is being read.
    void wait();

    // Whether Qt's font list was filled on the second thread (for the tests; it is set
    // once the filling is over).
    static bool fontListFilledAhead();

private:
    static void startFontList();
    static void joinFontList();
    // Tells the thread, once, whether to fill the font list after the reading.
    void answerFontList(bool fill);
    // Tells the thread not to fill the list if it has not been told yet, and waits for it.
    void finish();

    std::thread reader_;
    std::future<void> configurationRead_;
    std::promise<bool> fontList_;
    bool fontListAnswered_ = false;
};

} // namespace talviren
