#pragma once
// A click backend that counts the left clicks asked for instead of putting them into the
// input stream, and answers each with success or failure as told.

#include "desktop/clickinjector.h"

class CountingClickBackend : public talviren::ClickBackend {
public:
    explicit CountingClickBackend(int* clicks, bool succeeds = true)
        : clicks_(clicks), succeeds_(succeeds) {}
    QString name() const override { return QStringLiteral("counting"); }
    bool injectLeftClick() override {
        ++*clicks_;
        return succeeds_;
    }

private:
    int* clicks_;
    bool succeeds_;
};
