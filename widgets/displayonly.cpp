/*
 * Sorts mouse events into the presses that begin a drag and the left-button events that follow,
 * and runs the drag. takeDisplayOnlyPress() ties these together: it filters the event, accepts it,
 * announces it and only then starts the drag.
 */
#include "widgets/displayonly.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace talviren {
QString displayOnlyMimeType() {
    return QStringLiteral("application/x-talviren-display-only");
}

void startDisplayOnlyDrag(QWidget* source) {
    auto* data = new QMimeData;
    data->setData(displayOnlyMimeType(), QByteArray());
    // QDrag deletes itself (deleteLater) once exec() has returned.
    auto* drag = new QDrag(source);
    // The drag takes ownership of data, so nothing here deletes it.
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

bool isDisplayOnlyPress(const QMouseEvent* event) {
    return event->button() == Qt::LeftButton && (event->type() == QEvent::MouseButtonPress ||
                                                 event->type() == QEvent::MouseButtonDblClick);
}

bool isDisplayOnlyFollowUp(const QMouseEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        return event->button() == Qt::LeftButton;
    // A move has no button() of its own, so the held buttons are tested instead.
    if (event->type() == QEvent::MouseMove)
        return event->buttons().testFlag(Qt::LeftButton);
    return false;
}

bool takeDisplayOnlyPress(QWidget* source, QMouseEvent* event,
                          const std::function<void()>& announce, const DragStarter& start) {
    if (!isDisplayOnlyPress(event))
        return false;
    event->accept();
    // Comes before the start because the real drag can block until the button is released.
    announce();
    if (start)
        start(source);
    else
        startDisplayOnlyDrag(source);
    return true;
}

} // namespace talviren
