#pragma once
// The left click of a widget that acts as a push button: it comes when the left button is
// released over the widget on which it was pressed, and a double click makes one click
// only. Other buttons are not the widget's business: their events are ignored, so they go
// on to the widget beneath. The widget hands its three mouse handlers' events to the
// tracker and acts when release() reports a completed click.

class QMouseEvent;
class QWidget;

namespace talviren {

class LeftClickTracker {
public:
    // Tracks the clicks on `widget`, which outlives the tracker (it is usually its member).
    explicit LeftClickTracker(const QWidget* widget) : widget_(widget) {}

    // A left press is accepted and remembered; any other press is ignored.
    void press(QMouseEvent* event);
    // A left release is accepted and forgets the press; it completes a click, and returns
    // true, when it follows a left press and comes over the widget. Any other release is
    // ignored and returns false.
    bool release(QMouseEvent* event);
    // The first press and release of a double click have already made the click: the
    // second press, a left one, is accepted and swallowed, so its release finds no press
    // to complete. Any other double click is ignored.
    void doubleClick(QMouseEvent* event);

    // Forgets a left press under way (the widget was hidden, say).
    void reset() { pressed_ = false; }

private:
    const QWidget* widget_;
    bool pressed_ = false;
};

} // namespace talviren
