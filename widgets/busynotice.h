#pragma once
// A line of text across a window that finishes some work before it closes, and takes no
// input meanwhile. Shown, it drops every input event meant for its window or a widget in
// it before it arrives: mouse buttons, keys, the wheel, touch and tablet, context menus,
// input methods and drops, so nothing in the window changes and no focus moves. The
// pointer's moves still reach the window, so what shows where the pointer stands (a link's
// hover look) follows it; they reach no widget. Other windows (a message box shown
// meanwhile) take their input as ever. Hidden, it lets the window take input again.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>

namespace talviren {

class BusyNotice : public QLabel {
    Q_OBJECT
public:
    // Hidden until shown; its text centred in `place` of `window`, on a band of `band`.
    BusyNotice(QWidget* window, const QString& text, const QRect& place, const QFont& font,
               const QColor& textColor, const QColor& band);

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace talviren
