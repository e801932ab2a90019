#pragma once
// What assistive tools see of a field that shows its text in a QLineEdit: the field's value
// as its accessible value and as the text of its text interface, whose selection and caret
// are the line edit's, and where each character of the line edit's shown text stands on the
// screen. A field says which line edit and which value.

#include <QAccessibleWidget>

class QLineEdit;

namespace talviren {

class LineEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    LineEditAccessible(QWidget* widget, QAccessible::Role role);

    void* interface_cast(QAccessible::InterfaceType type) override;
    // QAccessible::Value is valueText(); anything else is the widget's.
    QString text(QAccessible::Text t) const override;
    // Editable, or read-only and nothing else, as the line edit is; its text selectable.
    QAccessible::State state() const override;

    // One selection at most, the line edit's.
    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override;
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    // The characters of valueText().
    QString text(int start, int end) const override;
    int characterCount() const override;
    int offsetAtPoint(const QPoint& point) const override;
    // The character of the line edit's shown text at offset, on the screen: the text as the
    // line edit draws it from its left margin, one line, vertically centred.
    QRect characterRect(int offset) const override;
    // Does nothing: the text is not scrolled to show a part of it. No text attributes.
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

protected:
    // The line edit whose selection and caret the text interface reports.
    virtual QLineEdit* lineEdit() const = 0;
    // The field's value, as a screen reader reads it.
    virtual QString valueText() const = 0;
};

} // namespace talviren
