#include "widgets/flatmaskedit.h"

#include "desktop/failure.h"
#include "widgets/accessiblefactory.h"
#include "widgets/editmenu.h"
#include "widgets/lineeditaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace talviren {
namespace {

constexpr QChar kBlank = u' ';
constexpr QChar kShownBlank = u'_';

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// What a screen reader sees: the value, not the "_" of the screen.
class FlatMaskEditAccessible : public LineEditAccessible {
public:
    explicit FlatMaskEditAccessible(FlatMaskEdit* edit)
        : LineEditAccessible(edit, QAccessible::EditableText) {}

    FlatMaskEdit* edit() const { return static_cast<FlatMaskEdit*>(widget()); }

protected:
    QLineEdit* lineEdit() const override { return edit(); }
    QString valueText() const override { return edit()->value(); }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("talviren::FlatMaskEdit"))
        if (auto* edit = qobject_cast<FlatMaskEdit*>(object))
            return new FlatMaskEditAccessible(edit);
    return nullptr;
}

// The focus reasons by which the focus goes from the field to another control of the
// window: these set off the check. Window deactivation and popups do not.
bool leavesForAnotherControl(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}

} // namespace

FlatMaskEdit::FlatMaskEdit(QWidget* parent, DragStarter dragStarter)
    : FlatLineEdit(parent, std::move(dragStarter)) {
    installAccessibleFactoryOnce(accessibleFactory);

    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, &FlatMaskEdit::onTextChanged);
    setValue(emptyValue());
    valueOnEntry_ = value();
}

FlatMaskEdit::~FlatMaskEdit() = default;

void FlatMaskEdit::setDateLayout(const DateLayout& layout) {
    if (layout == layout_)
        return;
    layout_ = layout;
    setValue(emptyValue());
}

QString FlatMaskEdit::failureMessage() {
    return QStringLiteral(
        "Valeur d'entr\u00e9e incorrecte. Utiliser Echap pour abandonner les modifications");
}

int FlatMaskEdit::nextPlace(int index) const {
    for (int i = qMax(index, 0); i < kLength; ++i)
        if (isDigitPlace(i))
            return i;
    return kLength;
}

int FlatMaskEdit::previousPlace(int index) const {
    for (int i = qMin(index, kLength) - 1; i >= 0; --i)
        if (isDigitPlace(i))
            return i;
    return -1;
}

QString FlatMaskEdit::normalized(const QString& text) const {
    QString value = emptyValue();
    for (int i = 0; i < kLength && i < text.size(); ++i)
        if (isDigitPlace(i) && isAsciiDigit(text.at(i)))
            value[i] = text.at(i);
    return value;
}

QString FlatMaskEdit::shown(const QString& value) const {
    QString text = value;
    for (int i = 0; i < kLength; ++i)
        if (isDigitPlace(i) && text.at(i) == kBlank)
            text[i] = kShownBlank;
    return text;
}

QString FlatMaskEdit::value() const {
    return normalized(QLineEdit::text());
}

void FlatMaskEdit::setValue(const QString& value) {
    // QLineEdit's own setText: no undo history, not modified, textChanged only on a change.
    QLineEdit::setText(shown(normalized(value)));
    select(0, hasFocus() && !isReadOnly() ? 1 : 0);
}

void FlatMaskEdit::setReadOnly(bool on) {
    QLineEdit::setReadOnly(on); // also the pointer: the arrow, or the text cursor
    setFocusPolicy(on ? Qt::TabFocus : Qt::StrongFocus);
}

int FlatMaskEdit::currentPlace() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void FlatMaskEdit::select(int from, int length) {
    if (length > 0)
        setSelection(from, length);
    else
        setCursorPosition(from);
}

void FlatMaskEdit::selectPlace(int index) {
    const int place = nextPlace(index);
    select(place, place < kLength ? 1 : 0);
}

bool FlatMaskEdit::hasRange() const {
    return hasSelectedText() && selectionLength() > 1;
}

QString FlatMaskEdit::blanked(int from, int to) const {
    QString next = value();
    for (int i = qMax(from, 0); i < qMin(to, kLength); ++i)
        if (isDigitPlace(i))
            next[i] = kBlank;
    return next;
}

void FlatMaskEdit::commitEdit(const QString& value, int placeAfter) {
    // The places that change are replaced through QLineEdit::insert(), so the edit is one
    // step of Qt's undo history and Qt counts the text as modified.
    const QString before = QLineEdit::text();
    const QString after = shown(value);
    int from = 0;
    int to = kLength;
    while (from < to && before.at(from) == after.at(from))
        ++from;
    while (to > from && before.at(to - 1) == after.at(to - 1))
        --to;
    if (from < to) {
        setSelection(from, to - from);
        insert(after.mid(from, to - from));
    } else {
        setModified(true); // a digit typed over the same digit is still the user's edit
    }
    selectPlace(placeAfter);
}

void FlatMaskEdit::onTextChanged(const QString& text) {
    // The field's own edits keep its form; a text set some other way (QLineEdit's setText or
    // clear() through a QLineEdit pointer, say) is put into it and counts as set by the
    // program. The nested change announces the value.
    const QString form = shown(normalized(text));
    if (text != form)
        QLineEdit::setText(form);
    else
        Q_EMIT valueChanged(value());
}

void FlatMaskEdit::typeCharacter(QChar c) {
    if (isAsciiDigit(c))
        typeDigit(c);
    else if (c == layout_.separator)
        typeSeparator();
    else
        refuse();
}

void FlatMaskEdit::typeDigit(QChar digit) {
    const int from = currentPlace();
    const int place = nextPlace(from);
    if (place >= kLength) {
        refuse();
        return;
    }
    // A digit typed over a range (the whole text after Tab) clears the range first.
    QString next = hasRange() ? blanked(from, selectionEnd()) : value();
    next[place] = digit;
    commitEdit(next, place + 1);
}

void FlatMaskEdit::typeSeparator() {
    const int next = layout_.nextPartStart(currentPlace());
    if (next >= 0)
        selectPlace(next);
    else
        refuse();
}

void FlatMaskEdit::eraseBackward() {
    if (hasRange()) {
        const int from = selectionStart();
        commitEdit(blanked(from, selectionEnd()), from);
        return;
    }
    const int place = previousPlace(currentPlace());
    if (place < 0)
        return;
    commitEdit(blanked(place, place + 1), place);
}

void FlatMaskEdit::eraseForward() {
    if (hasRange()) {
        const int from = selectionStart();
        commitEdit(blanked(from, selectionEnd()), from);
        return;
    }
    const int place = nextPlace(currentPlace());
    if (place >= kLength)
        return;
    commitEdit(blanked(place, place + 1), place);
}

void FlatMaskEdit::cutToClipboard() {
    if (!hasSelectedText())
        return;
    copy();
    const int from = selectionStart();
    commitEdit(blanked(from, selectionEnd()), from);
}

void FlatMaskEdit::pasteFromClipboard() {
    const QString pasted = QGuiApplication::clipboard()->text().trimmed();
    if (pasted.isEmpty())
        return;
    const int from = currentPlace();
    QString next = hasRange() ? blanked(from, selectionEnd()) : value();
    // The pasted characters fill the places from the current one as if typed, except that
    // the separator met at a separator place is that separator, and that blanks (and the "_" a
    // copied field holds) blank a place. Anything else refuses the whole paste.
    int index = from;
    for (QChar c : pasted) {
        if (index >= kLength)
            break;
        if (!isDigitPlace(index)) {
            ++index;
            if (c == layout_.separator)
                continue;
        }
        if (c == layout_.separator) {
            const int next = layout_.nextPartStart(index);
            if (next < 0) {
                refuse();
                return;
            }
            index = next;
            continue;
        }
        if (isAsciiDigit(c)) {
            next[index] = c;
        } else if (c == kBlank || c == kShownBlank) {
            next[index] = kBlank;
        } else {
            refuse();
            return;
        }
        ++index;
    }
    commitEdit(next, index);
}

int FlatMaskEdit::firstUnfilledYearPlace() const {
    const QString v = value();
    for (int i = layout_.yearStart(); i < layout_.yearStart() + 4; ++i)
        if (!isAsciiDigit(v.at(i)))
            return i;
    return -1;
}

void FlatMaskEdit::check() {
    if (isReadOnly() || !isModified() || firstUnfilledYearPlace() < 0)
        return;
    refuse();
    if (!hasFocus()) {
        refocusing_ = true;
        setFocus(Qt::OtherFocusReason);
        refocusing_ = false;
    }
    select(firstUnfilledYearPlace(), 1);
    throw Failure(failureMessage());
}

bool FlatMaskEdit::checkAndPresent() {
    bool passed = false;
    guarded([this, &passed] {
        check();
        passed = true;
    });
    return passed;
}

void FlatMaskEdit::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        // Display-only: moving, selecting and copying are QLineEdit's own; Enter and Escape
        // go on to the window.
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);

    if (event == QKeySequence::Copy || event == QKeySequence::SelectAll ||
        event == QKeySequence::Undo || event == QKeySequence::Redo ||
        event == QKeySequence::SelectPreviousChar || event == QKeySequence::SelectNextChar ||
        event == QKeySequence::SelectPreviousWord || event == QKeySequence::SelectNextWord ||
        event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectEndOfLine ||
        event == QKeySequence::SelectStartOfDocument ||
        event == QKeySequence::SelectEndOfDocument) {
        QLineEdit::keyPressEvent(event); // Qt's: none of these moves a character
    } else if (event == QKeySequence::Cut) {
        cutToClipboard();
    } else if (event == QKeySequence::Paste) {
        pasteFromClipboard();
    } else if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (isModified())
            setValue(valueOnEntry_);
        else
            event->ignore();
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
               modifiers == Qt::NoModifier) {
        if (checkAndPresent())
            QLineEdit::keyPressEvent(event); // returnPressed; the key goes on to the window
    } else if (event->key() == Qt::Key_Backspace && modifiers == Qt::NoModifier) {
        eraseBackward();
    } else if (event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        eraseForward();
    } else if (event == QKeySequence::MoveToPreviousChar ||
               event == QKeySequence::MoveToPreviousWord) {
        selectPlace(hasRange() ? selectionStart() : qMax(previousPlace(currentPlace()), 0));
    } else if (event == QKeySequence::MoveToNextChar || event == QKeySequence::MoveToNextWord) {
        if (hasRange())
            selectPlace(selectionEnd());
        else
            selectPlace(nextPlace(currentPlace()) + 1);
    } else if (event == QKeySequence::MoveToStartOfLine ||
               event == QKeySequence::MoveToStartOfDocument) {
        selectPlace(0);
    } else if (event == QKeySequence::MoveToEndOfLine ||
               event == QKeySequence::MoveToEndOfDocument) {
        select(kLength, 0);
    } else {
        const QString text = event->text();
        bool printable = !text.isEmpty();
        for (QChar c : text)
            printable = printable && c.isPrint();
        if (printable) {
            for (QChar c : text)
                typeCharacter(c);
        } else {
            event->ignore();
        }
    }
}

void FlatMaskEdit::paste() {
    if (!isReadOnly())
        pasteFromClipboard();
}

void FlatMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    event->accept();
    for (QChar c : event->commitString())
        typeCharacter(c);
}

void FlatMaskEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (isReadOnly())
        return;
    const Qt::FocusReason reason = event->reason();
    // Coming back after a failed check is no new entry: Escape still gives back the text
    // of the entry before.
    if (!refocusing_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        valueOnEntry_ = value();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason)
        selectAll();
    else if (reason == Qt::OtherFocusReason && !hasSelectedText())
        selectPlace(currentPlace());
}

void FlatMaskEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (isReadOnly() || !isModified() || !leavesForAnotherControl(event->reason()))
        return;
    const QWidget* next = QApplication::focusWidget();
    if (!next || next == this || next->window() != window())
        return;
    // The focus change is still under way: check once it is done, so the field can take
    // the focus back without fighting the change.
    QMetaObject::invokeMethod(
        this, [this] { checkAndPresent(); }, Qt::QueuedConnection);
}

void FlatMaskEdit::mousePressEvent(QMouseEvent* event) {
    if (isReadOnly()) {
        FlatLineEdit::mousePressEvent(event);
        return;
    }
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const int index = cursorPositionAt(event->position().toPoint());
    mouseAnchor_ = index;
    selectPlace(index);
}

void FlatMaskEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (isReadOnly()) {
        FlatLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    if (event->button() == Qt::LeftButton) {
        mouseAnchor_ = -1;
        selectAll();
    }
}

void FlatMaskEdit::mouseMoveEvent(QMouseEvent* event) {
    if (isReadOnly()) {
        FlatLineEdit::mouseMoveEvent(event);
        return;
    }
    event->accept();
    if (!event->buttons().testFlag(Qt::LeftButton) || mouseAnchor_ < 0)
        return;
    const int index = cursorPositionAt(event->position().toPoint());
    if (index == mouseAnchor_)
        selectPlace(index);
    else
        select(mouseAnchor_, index - mouseAnchor_);
}

void FlatMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (isReadOnly()) {
        FlatLineEdit::mouseReleaseEvent(event);
        return;
    }
    // No middle-button paste and no drag of the text: the mask decides what goes in.
    event->accept();
    if (event->button() == Qt::LeftButton)
        mouseAnchor_ = -1;
}

void FlatMaskEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createEditMenu(this);
    if (!menu)
        return;
    if (!isReadOnly())
        replaceEditActions(menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void FlatMaskEdit::refuse() {
    QApplication::beep();
    Q_EMIT beeped();
}

void FlatMaskEdit::replaceEditActions(QMenu* menu) {
    // Qt's own menu (its undo and redo work on the field's edits), with the actions that
    // would take characters out going through the places instead.
    const bool selected = hasSelectedText();
    replaceEditMenuAction(
        menu, QLatin1StringView("edit-cut"), [this] { cutToClipboard(); }, selected);
    replaceEditMenuAction(
        menu, QLatin1StringView("edit-paste"), [this] { pasteFromClipboard(); },
        !QGuiApplication::clipboard()->text().isEmpty());
    replaceEditMenuAction(
        menu, QLatin1StringView("edit-delete"), [this] { eraseForward(); }, selected);
}

} // namespace talviren
