#pragma once
// A positive sign that the event loop has handled what is queued, for the checks that
// something did NOT happen: drainEventQueue() returns true once the loop has delivered every
// event posted before the call (queued calls above all) and what those posted in turn, a
// few rounds deep. A queued call waits in line behind what was posted before it, so a
// marker call that has run is that sign. It is no wait for a time: a timer with an
// interval is not covered, and a test that needs one drives that timer itself.

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>

// False when the loop did not reach the marker within the bound, which only a hung loop
// explains: the caller fails then.
inline bool drainEventQueue(int rounds = 3) {
    for (int round = 0; round < rounds; ++round) {
        bool reached = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
        if (!QTest::qWaitFor([&reached] { return reached; }, 10000))
            return false;
    }
    return true;
}
