#pragma once
// A clock for the text fader that runs on virtual time: it keeps the one pending call and
// its delay, and fire() moves the time on to it and makes the call, so tests step a fader
// through minutes of its cycle without waiting. It records every delay asked for.

#include "widgets/textfader.h"

#include <QList>

#include <functional>

class ManualClock : public talviren::FaderClock {
public:
    void callAfter(int milliseconds, std::function<void()> due) override {
        due_ = std::move(due);
        dueAt_ = now_ + milliseconds;
        delays.append(milliseconds);
    }
    void cancel() override { due_ = nullptr; }

    bool pending() const { return bool(due_); }
    // The delay of the pending call, as asked for.
    int pendingDelay() const { return delays.isEmpty() ? -1 : delays.last(); }
    // Virtual milliseconds since the clock was made.
    qint64 now() const { return now_; }

    // Moves the time to the pending call and makes it; false when none is pending.
    bool fire() {
        if (!due_) {
            return false;
        }
        now_ = dueAt_;
        auto due = std::move(due_);
        due_ = nullptr;
        due();
        return true;
    }
    // Makes every call due up to `until` (virtual milliseconds); leaves the time there.
    void runUntil(qint64 until) {
        while (due_ && dueAt_ <= until) {
            fire();
        }
        now_ = qMax(now_, until);
    }

    QList<int> delays;

private:
    std::function<void()> due_;
    qint64 now_ = 0;
    qint64 dueAt_ = 0;
};

// Hands a manual clock to a fader and keeps a pointer to it (the fader owns it).
inline ManualClock* useManualClock(talviren::TextFader& fader) {
    auto clock = std::make_unique<ManualClock>();
    ManualClock* raw = clock.get();
    fader.setClock(std::move(clock));
    return raw;
}
