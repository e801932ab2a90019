#include "widgets/lineeditaccessible.h"

#include <QLineEdit>

namespace talviren {

LineEditAccessible::LineEditAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString LineEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return valueText();
    return QAccessibleWidget::text(t);
}

void LineEditAccessible::selection(int index, int* start, int* end) const {
    *start = *end = 0;
    const QLineEdit* edit = lineEdit();
    if (index == 0 && edit->hasSelectedText()) {
        *start = edit->selectionStart();
        *end = edit->selectionEnd();
    }
}

int LineEditAccessible::selectionCount() const {
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int start, int end) {
    setSelection(0, start, end);
}

void LineEditAccessible::removeSelection(int index) {
    if (index == 0)
        lineEdit()->deselect();
}

void LineEditAccessible::setSelection(int index, int start, int end) {
    if (index == 0)
        lineEdit()->setSelection(start, end - start);
}

int LineEditAccessible::cursorPosition() const {
    return lineEdit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position) {
    lineEdit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int start, int end) const {
    return valueText().mid(start, end - start);
}

int LineEditAccessible::characterCount() const {
    return valueText().size();
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    QLineEdit* edit = lineEdit();
    return edit->cursorPositionAt(edit->mapFromGlobal(point));
}

void LineEditAccessible::scrollToSubstring(int, int) {}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}

} // namespace talviren
