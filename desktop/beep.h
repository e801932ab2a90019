#pragma once
// The system beep behind one seam, so tests can count beeps.

#include <QObject>

namespace talviren {

class BeepNotifier : public QObject {
    Q_OBJECT
public:
    static BeepNotifier& instance();
Q_SIGNALS:
    void beeped();
};

// Sounds the system beep and emits BeepNotifier::beeped().
void beep();

} // namespace talviren
