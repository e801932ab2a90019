#pragma once
// The flat one-line text field of the patient sheet, in the flat look it shares with the
// sheet's other fields (flatlineedit.h).
//
// A FlatEdit holds one line: no line break, tab or other control character ever enters it.
// Text that comes in a piece (a paste, from the keyboard or the edit menu, a drop, input-
// method text, a text set by the program) has each run of them turned into one blank, so a
// pasted "ligne1\nligne2" reads "ligne1 ligne2"; a key's control characters are not text
// and go nowhere. What the field shows is then what it holds and what prints.
//
// A FlatEdit can show its letters in capitals (typed, pasted or set by the program alike)
// and can be display-only: read-only, reached by Tab but never by a click, where a left
// press or double click starts the no-accept drag of displayonly.h instead of placing a
// caret. A display-only field takes no text of any kind: no keys, no input-method text
// (composed letters of dead keys), no paste, no drop. A right click opens Qt's own edit menu of the
// field and goes no further.

#include "widgets/flatlineedit.h"

namespace talviren {

class FlatEdit : public FlatLineEdit {
    Q_OBJECT
public:
    // dragStarter: the display-only drag, the real one when empty (displayonly.h).
    explicit FlatEdit(QWidget* parent = nullptr, DragStarter dragStarter = {});
    ~FlatEdit() override;

    // Letters typed, pasted or set are shown and stored in capitals (one letter for one,
    // accented letters included: "é" gives "É"). Turning it on converts the present text.
    // The one line and the capitals are kept by a validator of the field's own, whatever
    // path the text comes by: do not set another one.
    void setUpperCase(bool on);
    bool isUpperCase() const { return upperCase_; }

    // Read-only, Tab-reachable, and a left click starts the no-accept drag.
    void setDisplayOnly(bool on);
    bool isDisplayOnly() const override { return displayOnly_; }

    // One letter for one: the capital of every letter that has a single-letter capital.
    static QString toCapitals(const QString& text);
    // The text with each run of line breaks, tabs and other control characters turned into
    // one blank. Given a position in the text, moves it along to the same place in the
    // result.
    static QString toOneLine(const QString& text, int* position = nullptr);

public Q_SLOTS:
    // Pastes the clipboard's text on one line (and in capitals where the field has them), as
    // one undo step; refused while display-only (a read-only QLineEdit pastes when told).
    void paste();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Text coming in a piece, as the field holds it: on one line, in capitals if it has them.
    QString entered(const QString& text) const;
    void closeUndoStep();

    bool upperCase_ = false;
    bool displayOnly_ = false;
};

} // namespace talviren
