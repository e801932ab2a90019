#pragma once
// Records what the default error handling is given, instead of showing a box, for as long
// as it lives; the presenter before it is put back at the end.

#include "desktop/failure.h"

#include <QStringList>

struct RecordedFailures {
    RecordedFailures() {
        previous = talviren::setFailurePresenter([this](const QString& m) { messages << m; });
    }
    ~RecordedFailures() { talviren::setFailurePresenter(previous); }
    RecordedFailures(const RecordedFailures&) = delete;
    RecordedFailures& operator=(const RecordedFailures&) = delete;

    QStringList messages;
    talviren::FailurePresenter previous;
};
