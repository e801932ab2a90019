#include "widgets/displayonly.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace talviren {
namespace {

void runRealDrag(QWidget* source) {
    auto* data = new QMimeData;
    data->setData(displayOnlyMimeType(), QByteArray());
    // QDrag deletes itself (deleteLater) once exec() has returned.
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

DragStarter& starter() {
    static DragStarter s = runRealDrag;
    return s;
}

} // namespace

QString displayOnlyMimeType() {
    return QStringLiteral("application/x-talviren-display-only");
}

DragStarter setDragStarter(DragStarter next) {
    DragStarter previous = std::move(starter());
    starter() = next ? std::move(next) : DragStarter(runRealDrag);
    return previous;
}

void startDisplayOnlyDrag(QWidget* source) {
    if (!source)
        return;
    // Copy first: a starter may install another one while it runs.
    const DragStarter run = starter();
    run(source);
}

bool isDisplayOnlyPress(const QMouseEvent* event) {
    return event->button() == Qt::LeftButton && (event->type() == QEvent::MouseButtonPress ||
                                                 event->type() == QEvent::MouseButtonDblClick);
}

bool isDisplayOnlyFollowUp(const QMouseEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        return event->button() == Qt::LeftButton;
    if (event->type() == QEvent::MouseMove)
        return event->buttons().testFlag(Qt::LeftButton);
    return false;
}

bool takeDisplayOnlyPress(QWidget* source, QMouseEvent* event,
                          const std::function<void()>& announce) {
    if (!isDisplayOnlyPress(event))
        return false;
    event->accept();
    announce();
    startDisplayOnlyDrag(source);
    return true;
}

} // namespace talviren
