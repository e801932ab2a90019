#pragma once
// A synthetic left click at the pointer's current position, without moving the pointer:
// a left-button press followed by a left-button release, put into the system's input
// stream where the platform offers a way (XTest on X11, SendInput on Windows), and
// otherwise delivered by Qt itself to the top-level window under the pointer (offscreen,
// Wayland: there a client can neither inject input nor read the pointer's place on the
// screen, so the click is delivered inside the program, where Qt last saw the pointer over
// one of its windows).
// The backend is chosen at run time, on the first click.
//
// An injected press arrives like a press of the user's. So that it sets off no further
// injection, every injection is remembered for a short while: a press handler first calls
// consumeInjectedPress(), which answers true (and forgets one) while an injection is
// pending. A pending injection expires, so one that landed elsewhere (on a box that
// opened meanwhile, say) cannot swallow a later press of the user's.

#include <QString>
#include <qnamespace.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace talviren {

// One way of putting a left click into the input stream.
class ClickBackend {
public:
    virtual ~ClickBackend();
    // A short name for diagnostics: "xtest", "qt", or a test's own.
    virtual QString name() const = 0;
    // Injects a left press and release at the pointer; false when nothing could be sent.
    virtual bool injectLeftClick() = 0;
};

class ClickInjector {
public:
    using Clock = std::chrono::steady_clock;
    using ClockFunction = std::function<Clock::time_point()>;

    // Chooses its backend on the first click; the program keeps one, in the main window,
    // which alone answers presses with clicks.
    ClickInjector();
    ~ClickInjector();
    ClickInjector(const ClickInjector&) = delete;
    ClickInjector& operator=(const ClickInjector&) = delete;

    // Injects one left click. True when the backend sent it; the click is then pending
    // until a press handler consumes it or it expires.
    bool injectClick();
    // Called first by a press handler: true when the press is one of ours (one pending
    // injection is used up), false for a press of the user's. Only a left press can be
    // ours; any other button answers false and leaves the pending injections alone.
    bool consumeInjectedPress(Qt::MouseButton button = Qt::LeftButton);
    // Injections sent and neither consumed nor expired.
    int pendingCount();

    // How long an injection stays pending.
    std::chrono::milliseconds expiry() const { return expiry_; }
    void setExpiry(std::chrono::milliseconds expiry) { expiry_ = expiry; }

    // The backend in use (chosen on first need).
    QString backendName();

    // Test seams. Installs a backend (nullptr: choose afresh on next need) and returns the
    // previous one; installs a clock (empty: the steady clock). Both forget pending clicks.
    std::unique_ptr<ClickBackend> setBackendForTesting(std::unique_ptr<ClickBackend> b);
    void setClockForTesting(ClockFunction clock);

    // The backends the kit offers; exposed so tests can drive the Qt one directly.
    static std::unique_ptr<ClickBackend> createQtBackend();
    // XTest when built in, the platform is xcb and the server has the extension; else null.
    static std::unique_ptr<ClickBackend> createXTestBackend();
    // SendInput on Windows' own platform (windows); else null.
    static std::unique_ptr<ClickBackend> createSendInputBackend();

    static constexpr std::chrono::milliseconds defaultExpiry{500};

private:
    ClickBackend& backend();
    Clock::time_point now() const;
    void dropExpired();

    std::unique_ptr<ClickBackend> backend_;
    ClockFunction clock_;
    std::chrono::milliseconds expiry_ = defaultExpiry;
    std::deque<Clock::time_point> pending_; // deadlines, oldest first
};

} // namespace talviren
