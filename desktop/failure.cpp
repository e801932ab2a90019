/*
 * Holds the one presenter that messages go to, a logged warning until replaced.
 */
#include "desktop/failure.h"

#include <QtGlobal>

namespace talviren {
namespace {
FailurePresenter& presenter() {
    static FailurePresenter p = [](const QString& message) { qWarning("%s", qPrintable(message)); };
    return p;
}
} // namespace

FailurePresenter setFailurePresenter(FailurePresenter next) {
    FailurePresenter previous = std::move(presenter());
    presenter() = std::move(next);
    return previous;
}

void presentFailure(const QString& message) {
    // An empty presenter drops the message: calling it would throw, and inside noexcept guarded()
    // terminate.
    if (auto& p = presenter())
        p(message);
}

} // namespace talviren
