#include "desktop/windowsystemguard.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace talviren {
namespace {

// One message held back, with copies of its context's texts (Qt's may not outlive it).
struct HeldMessage {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

// The state of the one guard a process holds: a message handler is a plain function, so
// what it needs lives here, behind a lock (Qt logs from any thread, the font thread
// included).
struct GuardState {
    std::mutex lock;
    QtMessageHandler previous = nullptr;
    bool holding = false;
    std::vector<HeldMessage> held;
};

GuardState& state() {
    static GuardState s;
    return s;
}

const char* orNull(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

void guardHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // Within the application object's constructor, a fatal message means the window
        // system could not be reached; Qt would abort right after this handler returns.
        const QByteArray line = (WindowSystemGuard::failureMessage(message) + u'\n').toLocal8Bit();
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(nullptr);
        // No destructors and no exit handlers: the application object is half built and
        // the font thread may be running.
        std::_Exit(1);
    }
    GuardState& s = state();
    std::unique_lock lock(s.lock);
    if (s.holding) {
        s.held.push_back({type, context.file ? context.file : "", context.line,
                          context.function ? context.function : "",
                          context.category ? context.category : "", message});
        return;
    }
    const QtMessageHandler previous = s.previous;
    lock.unlock();
    if (previous)
        previous(type, context, message);
}

} // namespace

QString WindowSystemGuard::failureMessage(const QString& qtMessage) {
    if (waylandPlatformMissing(qtMessage))
        return QStringLiteral("TALVIREN ne peut pas d\u00e9marrer : la plateforme Wayland de Qt "
                              "n'est pas install\u00e9e (paquet qt6-wayland).");
    return QStringLiteral("TALVIREN ne peut pas d\u00e9marrer : aucun \u00e9cran n'est disponible "
                          "pour ouvrir sa fen\u00eatre.");
}

bool WindowSystemGuard::waylandPlatformMissing(const QString& qtMessage) {
    // libwayland's rule: WAYLAND_DISPLAY is a socket's path, or its name in XDG_RUNTIME_DIR.
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        return false;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!display.startsWith(u'/') && runtime.isEmpty())
        return false;
    const QString socket = display.startsWith(u'/') ? display : runtime + u'/' + display;
    if (!QFileInfo::exists(socket))
        return false;
    // Qt's fatal message ends with the platforms it found: "Available platform plugins are:
    // eglfs, ..., xcb."
    static const QRegularExpression available(
        QStringLiteral("Available platform plugins are: ([^\\n]*)\\."));
    const QRegularExpressionMatch found = available.match(qtMessage);
    if (!found.hasMatch())
        return false;
    const QStringList platforms = found.captured(1).split(QStringLiteral(", "));
    return std::none_of(platforms.begin(), platforms.end(), [](const QString& platform) {
        return platform.trimmed().startsWith(QLatin1String("wayland"));
    });
}

WindowSystemGuard::WindowSystemGuard() {
    GuardState& s = state();
    std::lock_guard lock(s.lock);
    s.holding = true;
    s.held.clear();
    s.previous = qInstallMessageHandler(guardHandler);
}

WindowSystemGuard::~WindowSystemGuard() {
    release();
}

void WindowSystemGuard::release() {
    if (!held_)
        return;
    held_ = false;
    GuardState& s = state();
    std::vector<HeldMessage> held;
    QtMessageHandler previous = nullptr;
    {
        std::lock_guard lock(s.lock);
        s.holding = false;
        held.swap(s.held);
        previous = s.previous;
        qInstallMessageHandler(previous);
    }
    if (!previous)
        return;
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(orNull(m.file), m.line, orNull(m.function),
                                         orNull(m.category));
        previous(m.type, context, m.text);
    }
}

} // namespace talviren
