/*
 * Sounds the beep, then emits the signal from one notifier built on first use.
 */
#include "desktop/beep.h"

#include <QApplication>

namespace talviren {

BeepNotifier& BeepNotifier::instance() {
    static BeepNotifier notifier;
    return notifier;
}

void beep() {
    QApplication::beep();
    Q_EMIT BeepNotifier::instance().beeped();
}

} // namespace talviren
