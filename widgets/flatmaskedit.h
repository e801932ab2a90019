#pragma once
// The flat masked date field: ten places, the day, month and year in the order of its date
// layout (datelayout.h; "dd/mm/yyyy" by default), with two fixed separators between them.
//
// The field's value is ten characters, blanks in unfilled digit places (an empty field is
// "  /  /    " by default); it shows "_" in them. The current place is a one-character
// selection that a typed digit overwrites; the separator jumps to the next part (from the
// first to the second, from the second to the third); anything else is refused with a beep.
// A field the user has changed since the program last set it checks, when the focus leaves
// it for another control of the same window or Enter is pressed, that its four year places
// hold digits; on failure it beeps, takes the focus back with the first unfilled year place
// selected and presents the failure. Escape gives back the text the field had when it last
// received the focus. Read-only, it is display-only like a display-only FlatEdit.
//
// Screen readers see value() (blanks, not "_") through the field's accessible interface.
//
// What is QLineEdit's and what is the field's own, checked against QLineEdit with the input
// mask "00/00/0000;_" and with validators (Qt 6.4):
// - the text: Qt's. The line edit's text, in the shown form, is the only copy; value()
//   reads it. No input mask is set: with one, text() drops the blanks ("//" when empty).
// - undo and redo, keys and edit menu: Qt's, step by step. Each edit replaces the places it
//   changes through QLineEdit::insert(), one step of Qt's history. "Changed by the user" is
//   QLineEdit::isModified(): undoing back to the program's text counts as unchanged.
// - copy, select all, the selecting keys, the edit menu and its French texts, the pointer
//   shape: Qt's.
// - typing: ours. The mask takes any Unicode number (Arabic-Indic digits, superscripts) as a
//   digit, refuses without a beep, and first blanks the selection, even for a refused key
//   or the separator.
// - the current place as a one-character selection: ours. The mask draws a block caret that
//   is no selection; Tab puts that caret on the first place instead of selecting all; a
//   click just before a separator lands before or after it depending on the caret.
// - Backspace, Delete, arrows, Home, End: ours. Backspace on the selected place blanks that
//   place, not the one before; Delete before a separator does nothing; with Windows keys,
//   Right from the selected place skips the next one.
// - cut, paste, and the menu's Cut, Paste and Delete: ours. The mask drops what does not fit,
//   with no beep ("03.05.1963" goes in as a date); QLineEdit's Delete takes characters out.
// - the check on leaving or on Enter, Escape, display-only: ours, QLineEdit has none. A
//   validator sees only the text after an edit and cannot beep or jump, so none is used.

#include "widgets/datelayout.h"
#include "widgets/flatlineedit.h"

class QMenu;

namespace talviren {

class FlatMaskEdit : public FlatLineEdit {
    Q_OBJECT
public:
    // dragStarter: the display-only drag, the real one when empty (displayonly.h).
    explicit FlatMaskEdit(QWidget* parent = nullptr, DragStarter dragStarter = {});
    ~FlatMaskEdit() override;

    static constexpr int kLength = DateLayout::kLength;
    // The order of the parts and the separator. Setting another layout empties the field.
    void setDateLayout(const DateLayout& layout);
    const DateLayout& dateLayout() const { return layout_; }
    // The value of an empty field: "  /  /    " in the default layout.
    QString emptyValue() const { return layout_.emptyValue(); }
    // The message of a failed check (the error box adds the full stop).
    static QString failureMessage();
    bool isDigitPlace(int index) const { return layout_.isDigitPlace(index); }

    // Always ten characters, blanks in unfilled digit places.
    QString value() const;
    // Set by the program: digits go into their places, anything else leaves the place
    // blank; the field counts as unchanged and no check is set off.
    void setValue(const QString& value);
    // Same as setValue(); hides QLineEdit's setText() so the value stays the one truth.
    void setText(const QString& text) { setValue(text); }
    void clear() { setValue(emptyValue()); }

    // True once the user has changed the text since the program last set it.
    bool isUserModified() const { return isModified(); }

    // Read-only fields are display-only: Tab-reachable, copyable, a left click starts the
    // no-accept drag; they never check.
    void setReadOnly(bool on);
    void setDisplayOnly(bool on) { setReadOnly(on); }

    // The place that is current: the start of the selection, or the caret.
    int currentPlace() const;

public Q_SLOTS:
    // Pastes through the mask; refused while read-only.
    void paste();

Q_SIGNALS:
    // The value changed (by the user or the program).
    void valueChanged(const QString& value);
    // The field refused a character or a check failed, with the system's beep.
    void beeped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString normalized(const QString& text) const;
    QString shown(const QString& value) const;
    int nextPlace(int index) const;
    int previousPlace(int index) const;

    void select(int from, int length);
    void selectPlace(int index);
    void commitEdit(const QString& value, int placeAfter);
    QString blanked(int from, int to) const;
    bool hasRange() const;

    void typeCharacter(QChar c);
    void typeDigit(QChar digit);
    void typeSeparator();
    void eraseBackward();
    void eraseForward();
    void cutToClipboard();
    void pasteFromClipboard();
    // -1 when the four year places hold digits.
    int firstUnfilledYearPlace() const;
    void check();
    // Checks and presents a failure; false when the check failed.
    bool checkAndPresent();
    void replaceEditActions(QMenu* menu);
    // The system's beep, told with beeped().
    void refuse();
    void onTextChanged(const QString& text);

    DateLayout layout_;
    QString valueOnEntry_;
    bool refocusing_ = false;
    int mouseAnchor_ = -1;
};

} // namespace talviren
