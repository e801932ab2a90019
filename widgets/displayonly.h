#pragma once
// The "display-only" click shared by the read-only fields (result fields, the examination
// date, the text of the height and weight fields): a left press or double click does not
// focus the field and places no caret; it starts at once a drag-and-drop gesture that no
// control accepts, so the release ends it with nothing changed. The drag carries only a
// private MIME type with no text, which no line edit takes.
//
// Each field is handed its drag starter at its construction; by default the real drag
// (QDrag::exec, which runs a nested loop until the button is released on real platforms;
// the offscreen platform answers it at once with Qt::IgnoreAction). Tests hand one that
// records instead.

#include <QString>

#include <functional>

class QMouseEvent;
class QWidget;

namespace talviren {

// The MIME type of the display-only drag: known to no drop target.
QString displayOnlyMimeType();

// Starts the no-accept drag from a field; empty: the real drag.
using DragStarter = std::function<void(QWidget* source)>;

// The real no-accept drag from source.
void startDisplayOnlyDrag(QWidget* source);

// The mouse events the display-only behaviour takes over: a left press or double click
// (starts the drag) and the left button's moves and release that follow it (swallowed).
bool isDisplayOnlyPress(const QMouseEvent* event);
bool isDisplayOnlyFollowUp(const QMouseEvent* event);

// Takes over a display-only press or double click: accepts it, calls announce (the field's
// dragStarted signal) and starts the drag from source with start (the real drag when it is
// empty). False, and nothing done, for any other event.
bool takeDisplayOnlyPress(QWidget* source, QMouseEvent* event,
                          const std::function<void()>& announce, const DragStarter& start);

} // namespace talviren
