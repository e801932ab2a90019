#include "reference/referencewindow.h"

#include "widgets/centre.h"

#include <QContextMenuEvent>

namespace talviren {

ReferenceWindow::ReferenceWindow(const QString& title, QSize size, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(title);
    setFixedSize(size);
    setModal(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(140, 132, 104));
    setPalette(palette);
    setAutoFillBackground(true);
}

void ReferenceWindow::PopupMenu1Popup() {
    reject();
}

void ReferenceWindow::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    PopupMenu1Popup();
}

void ReferenceWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!placed_) {
        placed_ = true;
        centreOnScreen(this);
    }
}

} // namespace talviren
