#pragma once
// A handler's failure and the one place that shows it. Event handlers never let an
// exception escape into Qt's event loop: they run their body through guarded(), which
// hands the message of whatever was thrown to the installed presenter (the
// application's default error box once the program has started, a warning before).

#include <QString>

#include <functional>
#include <stdexcept>
#include <string>

namespace talviren {

// A failure with a user-facing message (UTF-8).
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
    explicit Failure(const QString& message) : std::runtime_error(message.toStdString()) {}
};

using FailurePresenter = std::function<void(const QString& message)>;

// Installs the presenter for the whole program and returns the previous one, as
// qInstallMessageHandler() does for Qt's messages (so tests can restore it).
FailurePresenter setFailurePresenter(FailurePresenter presenter);

// Shows a message through the installed presenter.
void presentFailure(const QString& message);

// Runs body; an exception it throws ends it there and is presented.
template <class Body> void guarded(Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& e) {
        presentFailure(QString::fromUtf8(e.what()));
    } catch (...) {
        presentFailure(QStringLiteral("Erreur inconnue"));
    }
}

} // namespace talviren
