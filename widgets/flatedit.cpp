#include "widgets/flatedit.h"

#include "widgets/accessiblefactory.h"
#include "widgets/editmenu.h"
#include "widgets/lineeditaccessible.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QValidator>

#include <algorithm>

namespace talviren {

namespace {

// Keeps the text on one line, and every letter in capitals where the field has them,
// whatever path the text came by.
class EntryValidator : public QValidator {
public:
    explicit EntryValidator(FlatEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int& position) const override {
        input = FlatEdit::toOneLine(input, &position);
        if (edit_->isUpperCase())
            input = FlatEdit::toCapitals(input);
        return Acceptable;
    }

private:
    FlatEdit* edit_;
};

// What the field never holds: line breaks, tabs and the other control characters.
bool breaksTheLine(QChar c) {
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

bool hasLineBreakers(const QString& text) {
    return std::any_of(text.begin(), text.end(), breaksTheLine);
}

// What a screen reader sees: a text field, editable or read-only (a display-only field is
// read-only and nothing else, see LineEditAccessible), whose text an assistive tool may
// change only where the user may, through the field's own rules (one line, capitals).
class FlatEditAccessible : public LineEditAccessible, public QAccessibleEditableTextInterface {
public:
    explicit FlatEditAccessible(FlatEdit* edit)
        : LineEditAccessible(edit, QAccessible::EditableText) {}

    FlatEdit* edit() const { return static_cast<FlatEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::EditableTextInterface)
            return edit()->isReadOnly() ? nullptr
                                        : static_cast<QAccessibleEditableTextInterface*>(this);
        return LineEditAccessible::interface_cast(type);
    }

    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (edit()->isReadOnly())
            return;
        edit()->setSelection(startOffset, endOffset - startOffset);
        edit()->insert(text); // through the validator: one line, capitals
    }

protected:
    QLineEdit* lineEdit() const override { return edit(); }
    QString valueText() const override { return edit()->text(); }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("talviren::FlatEdit"))
        if (auto* edit = qobject_cast<FlatEdit*>(object))
            return new FlatEditAccessible(edit);
    return nullptr;
}

} // namespace

FlatEdit::FlatEdit(QWidget* parent, DragStarter dragStarter)
    : FlatLineEdit(parent, std::move(dragStarter)) {
    installAccessibleFactoryOnce(accessibleFactory);
    setCursor(Qt::IBeamCursor);
    setValidator(new EntryValidator(this));
}

FlatEdit::~FlatEdit() = default;

QString FlatEdit::toCapitals(const QString& text) {
    QString out;
    out.reserve(text.size());
    const QList<uint> codes = text.toUcs4();
    for (uint code : codes) {
        const char32_t upper = QChar::toUpper(static_cast<char32_t>(code));
        // Keep the length: a capital that would leave the character's plane is not taken.
        const bool samePlane = QChar::requiresSurrogates(upper) == QChar::requiresSurrogates(code);
        const char32_t chosen = samePlane ? upper : static_cast<char32_t>(code);
        out.append(QString::fromUcs4(&chosen, 1));
    }
    return out;
}

QString FlatEdit::toOneLine(const QString& text, int* position) {
    if (!hasLineBreakers(text))
        return text;
    QString out;
    out.reserve(text.size());
    const int before = position ? *position : 0;
    int moved = before;
    for (int i = 0; i < text.size(); ++i) {
        if (!breaksTheLine(text.at(i))) {
            out.append(text.at(i));
            continue;
        }
        int end = i;
        while (end < text.size() && breaksTheLine(text.at(end)))
            ++end;
        out.append(u' ');
        // A position inside or after the run moves back by what the run lost.
        if (before > i)
            moved -= std::min(before, end) - i - 1;
        i = end - 1;
    }
    if (position)
        *position = std::max(0, moved);
    return out;
}

QString FlatEdit::entered(const QString& text) const {
    const QString line = toOneLine(text);
    return upperCase_ ? toCapitals(line) : line;
}

void FlatEdit::setUpperCase(bool on) {
    if (on == upperCase_)
        return;
    upperCase_ = on;
    if (on) {
        // The validator only sees later changes: convert what is already there.
        const int cursor = cursorPosition();
        QLineEdit::setText(toCapitals(text()));
        setCursorPosition(cursor);
    }
}

void FlatEdit::setDisplayOnly(bool on) {
    displayOnly_ = on;
    setReadOnly(on);
    setAcceptDrops(!on);
    setFocusPolicy(on ? Qt::TabFocus : Qt::StrongFocus);
    setCursor(on ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void FlatEdit::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    // A key's text goes in without control characters, and as capitals where the field has
    // them, directly: so typing keeps its undo steps (the validator would otherwise rewrite
    // the text after each key). A key whose text is nothing but control characters (Enter,
    // Backspace, Ctrl with a letter) is left to QLineEdit, which takes it as a key.
    const QString text = event->text();
    if (!isReadOnly() && !text.isEmpty()) {
        QString typed = text;
        typed.removeIf(breaksTheLine);
        if (upperCase_)
            typed = toCapitals(typed);
        if (!typed.isEmpty() && typed != text) {
            QKeyEvent cleaned(event->type(), event->key(), event->modifiers(),
                              event->nativeScanCode(), event->nativeVirtualKey(),
                              event->nativeModifiers(), typed, event->isAutoRepeat(),
                              static_cast<quint16>(event->count()));
            QLineEdit::keyPressEvent(&cleaned);
            event->setAccepted(cleaned.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void FlatEdit::paste() {
    if (displayOnly_ || isReadOnly())
        return;
    const QString pasted = QGuiApplication::clipboard()->text();
    if (pasted.isEmpty() && !hasSelectedText())
        return;
    closeUndoStep();
    insert(entered(pasted));
    closeUndoStep();
}

void FlatEdit::closeUndoStep() {
    // QLineEdit ends an undo step when the caret moves (and before it replaces a
    // selection): a paste is then one step of its own, as in QLineEdit's own paste, not
    // merged with the typing before or after it.
    if (hasSelectedText() || text().isEmpty())
        return;
    const int caret = cursorPosition();
    setCursorPosition(caret > 0 ? caret - 1 : caret + 1);
    setCursorPosition(caret);
}

void FlatEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (displayOnly_) {
        // A read-only QLineEdit still inserts input-method text.
        event->ignore();
        return;
    }
    const QString commit = event->commitString();
    if (!commit.isEmpty() && entered(commit) != commit) {
        QInputMethodEvent cleaned(event->preeditString(), event->attributes());
        cleaned.setCommitString(entered(commit), event->replacementStart(),
                                event->replacementLength());
        QLineEdit::inputMethodEvent(&cleaned);
        event->setAccepted(cleaned.isAccepted());
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void FlatEdit::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (isReadOnly() || !data || !data->hasText() || entered(data->text()) == data->text()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData cleaned;
    cleaned.setText(entered(data->text()));
    QDropEvent drop(event->position(), event->possibleActions(), &cleaned, event->buttons(),
                    event->modifiers(), event->type());
    drop.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&drop);
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}

void FlatEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createEditMenu(this);
    if (!menu)
        return;
    // Qt's own menu, its paste going through the field's paste, in the same state.
    replaceEditMenuAction(menu, QLatin1StringView("edit-paste"), [this] { paste(); });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace talviren
