#pragma once
// Stands in for the display-only drag (widgets/displayonly.h): handed to a field at its
// construction, it counts the drags the field starts, and keeps their source, instead of
// entering QDrag::exec.

#include "widgets/displayonly.h"

class QWidget;

struct DragRecorder {
    int count = 0;
    QWidget* source = nullptr;

    talviren::DragStarter starter() {
        return [this](QWidget* from) {
            ++count;
            source = from;
        };
    }
};
