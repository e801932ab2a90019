/*
 * Answers accessibility queries by forwarding them to the two hooks a subclass supplies, keeping
 * no state of its own. Selection, caret and geometry come from lineEdit(), while the text and its
 * length come from valueText(). Offsets therefore count characters of valueText() in text() and
 * characterCount(), but of the displayed text in characterRect().
 */
#include "widgets/lineeditaccessible.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace talviren {

LineEditAccessible::LineEditAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

// The cast matters: the text interface is a second base, at another address than the first, and a
// void pointer cannot be adjusted later.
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

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !lineEdit()->isReadOnly();
    s.readOnly = lineEdit()->isReadOnly();
    s.selectableText = true;
    return s;
}

// The outputs are zeroed first, so an unknown index or an empty selection reads as 0 to 0.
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
    // QLineEdit wants a length, not an end: 2 to 5 becomes start 2, length 3.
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
    // The point comes in screen coordinates, and the answer is a caret position.
    return edit->cursorPositionAt(edit->mapFromGlobal(point));
}

QRect LineEditAccessible::characterRect(int offset) const {
    const QLineEdit* edit = lineEdit();
    const QString shown = edit->displayText();
    if (offset < 0 || offset >= shown.size())
        return QRect();
    const QFontMetrics metrics(edit->font());
    // QLineEdit keeps two pixels between its contents rectangle (less its text margins) and
    // the text.
    const int left = edit->contentsRect().left() + edit->textMargins().left() + 2;
    // The widths of the characters before this one are measured together, so kerning between them
    // is counted.
    const int x = left + metrics.horizontalAdvance(shown.left(offset));
    // Adding 1 rounds an odd gap up: height 22 and font height 15 give a top of 4.
    const int y = (edit->height() - metrics.height() + 1) / 2;
    return QRect(edit->mapToGlobal(QPoint(x, y)),
                 QSize(metrics.horizontalAdvance(shown.at(offset)), metrics.height()));
}

void LineEditAccessible::scrollToSubstring(int, int) {}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}

} // namespace talviren
