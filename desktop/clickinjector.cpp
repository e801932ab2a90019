#include "desktop/clickinjector.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QWindow>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace talviren {
namespace {

// Each click injected and each injected press recognised, for diagnostics (off unless
// QT_LOGGING_RULES asks for "talviren.click.debug=true"; the end-to-end tests count them).
Q_LOGGING_CATEGORY(lcClick, "talviren.click", QtWarningMsg)

// Qt's own delivery: a press and a release posted to the top-level window under the
// pointer, which routes them as it routes the platform's events (popups, modal windows,
// the child under the pointer). Posted, not sent, so that the click arrives after the
// press handler that asked for it has returned, as an injected click does.
// This is the Wayland path: Wayland lets no client put input into the compositor's stream
// (there is no protocol for it, by design) nor read the pointer's place on the screen.
// Qt knows the pointer's place over its own windows, from the last pointer event the
// compositor sent, and that is where a press on a chart has just been made: the click
// goes to that place, delivered inside the program; other programs never see it.
class QtClickBackend final : public ClickBackend {
public:
    QString name() const override { return QStringLiteral("qt"); }

    bool injectLeftClick() override {
        const QPoint global = QCursor::pos();
        QWindow* window = QGuiApplication::topLevelAt(global);
        if (!window)
            return false;
        const QPointF local = window->mapFromGlobal(global);
        const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
        QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonPress, local, local,
                                                            QPointF(global), Qt::LeftButton,
                                                            Qt::LeftButton, modifiers));
        QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonRelease, local,
                                                            local, QPointF(global), Qt::LeftButton,
                                                            Qt::NoButton, modifiers));
        return true;
    }
};

std::unique_ptr<ClickBackend> makeXTestBackend(); // at the end of this file

#ifdef Q_OS_WIN
// The Windows path: a left-down and a left-up put into the system's input stream at the
// pointer's position, with no movement, no wheel data and no extra information.
class SendInputClickBackend final : public ClickBackend {
public:
    QString name() const override { return QStringLiteral("sendinput"); }

    bool injectLeftClick() override {
        INPUT inputs[2] = {};
        inputs[0].type = INPUT_MOUSE;
        inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        inputs[1].type = INPUT_MOUSE;
        inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        return SendInput(2, inputs, sizeof(INPUT)) == 2;
    }
};
#endif

} // namespace

ClickBackend::~ClickBackend() = default;

ClickInjector::ClickInjector() = default;
ClickInjector::~ClickInjector() = default;

ClickBackend& ClickInjector::backend() {
    if (!backend_)
        backend_ = createXTestBackend();
    if (!backend_)
        backend_ = createSendInputBackend();
    if (!backend_)
        backend_ = createQtBackend();
    return *backend_;
}

QString ClickInjector::backendName() {
    return backend().name();
}

ClickInjector::Clock::time_point ClickInjector::now() const {
    return clock_ ? clock_() : Clock::now();
}

void ClickInjector::dropExpired() {
    const Clock::time_point current = now();
    while (!pending_.empty() && pending_.front() <= current)
        pending_.pop_front();
}

bool ClickInjector::injectClick() {
    dropExpired();
    // Counted before it is sent: a backend may deliver it before it returns.
    pending_.push_back(now() + expiry_);
    if (!backend().injectLeftClick()) {
        pending_.pop_back();
        qCDebug(lcClick, "no click could be injected (%s)", qPrintable(backend().name()));
        return false;
    }
    qCDebug(lcClick, "click injected (%s)", qPrintable(backend().name()));
    return true;
}

bool ClickInjector::consumeInjectedPress(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return false;
    dropExpired();
    if (pending_.empty())
        return false;
    pending_.pop_front();
    qCDebug(lcClick, "injected press recognised");
    return true;
}

int ClickInjector::pendingCount() {
    dropExpired();
    return static_cast<int>(pending_.size());
}

std::unique_ptr<ClickBackend> ClickInjector::setBackendForTesting(std::unique_ptr<ClickBackend> b) {
    std::unique_ptr<ClickBackend> previous = std::move(backend_);
    backend_ = std::move(b);
    pending_.clear();
    return previous;
}

void ClickInjector::setClockForTesting(ClockFunction clock) {
    clock_ = std::move(clock);
    pending_.clear();
}

std::unique_ptr<ClickBackend> ClickInjector::createQtBackend() {
    return std::make_unique<QtClickBackend>();
}

std::unique_ptr<ClickBackend> ClickInjector::createXTestBackend() {
    return makeXTestBackend();
}

std::unique_ptr<ClickBackend> ClickInjector::createSendInputBackend() {
#ifdef Q_OS_WIN
    // Only where Qt's windows are the system's: elsewhere (offscreen) the click would land
    // on whatever the system shows under its pointer.
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return nullptr;
    return std::make_unique<SendInputClickBackend>();
#else
    return nullptr;
#endif
}

} // namespace talviren

// The X11 path. Xlib's headers define macros (None, Bool, Status...) that clash with Qt's
// names, so they come last and nothing but this backend follows them. libXtst is loaded at
// the first click rather than linked: the program does not pay for loading it at start-up.
#ifdef TALVIREN_HAVE_XTEST
#include <QLibrary>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace talviren {
namespace {

struct XTest {
    decltype(&XTestQueryExtension) queryExtension = nullptr;
    decltype(&XTestFakeButtonEvent) fakeButtonEvent = nullptr;

    static const XTest& instance() {
        static const XTest xtest;
        return xtest;
    }
    bool loaded() const { return queryExtension && fakeButtonEvent; }

private:
    XTest() {
        QLibrary library(QStringLiteral("Xtst"), 6);
        if (!library.load())
            return;
        queryExtension =
            reinterpret_cast<decltype(queryExtension)>(library.resolve("XTestQueryExtension"));
        fakeButtonEvent =
            reinterpret_cast<decltype(fakeButtonEvent)>(library.resolve("XTestFakeButtonEvent"));
    }
};

class XTestClickBackend final : public ClickBackend {
public:
    explicit XTestClickBackend(Display* display) : display_(display) {}

    QString name() const override { return QStringLiteral("xtest"); }

    bool injectLeftClick() override {
        // Button 1 down, then up, at the pointer's position; the pointer does not move.
        const XTest& xtest = XTest::instance();
        if (!xtest.fakeButtonEvent(display_, 1, True, CurrentTime))
            return false;
        xtest.fakeButtonEvent(display_, 1, False, CurrentTime);
        XFlush(display_);
        return true;
    }

private:
    Display* display_;
};

std::unique_ptr<ClickBackend> makeXTestBackend() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    const XTest& xtest = XTest::instance();
    if (!display || !xtest.loaded())
        return nullptr;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!xtest.queryExtension(display, &eventBase, &errorBase, &major, &minor))
        return nullptr;
    return std::make_unique<XTestClickBackend>(display);
}

} // namespace
} // namespace talviren
#else
namespace talviren {
namespace {
std::unique_ptr<ClickBackend> makeXTestBackend() {
    return nullptr;
}
} // namespace
} // namespace talviren
#endif
