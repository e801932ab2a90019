/*
 * A numeric field that is changed by its two arrow buttons and not by typing. The text part is the
 * only store of the number: value() parses it on demand, and step() writes the new number back
 * through setText(). The buttons keep no press state; they report mouse events to the field, whose
 * held_, heldUnderPointer_ and repeat_ describe the one press under way. A press only starts the
 * repeat timer, and a step follows from a timer tick or from a release over the button. A change
 * of text comes back through the text part's textChanged, which sets off the field's own signals
 * and the accessibility update.
 */
#include "widgets/flatspinedit.h"

#include "widgets/accessiblefactory.h"
#include "widgets/displayonly.h"
#include "widgets/editmenu.h"
#include "widgets/flatlineedit.h"
#include "widgets/lineeditaccessible.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace talviren {

// One of the two arrow buttons: draws itself from its owner's state and hands its mouse
// events to the owner.
class SpinArrowButton : public QWidget {
public:
    // The owner is also the parent widget, so owner_ stays valid as long as the button lives.
    // direction is +1 for up and -1 for down; it picks the drawing and is also the delta handed to
    // step().
    SpinArrowButton(FlatSpinEdit* owner, int direction)
        : QWidget(owner), owner_(owner), direction_(direction) {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }

    int direction() const { return direction_; }
    // Both conditions are needed: a held button whose pointer has slid off is drawn as up, though
    // the press goes on.
    bool isDown() const { return owner_->held_ == this && owner_->heldUnderPointer_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor field = owner_->fieldColor();
        painter.fillRect(rect(), isDown() ? field.darker(115) : field);
        painter.setPen(flat::borderColor());
        // The column's left edge; the up button also draws the line between the two.
        painter.drawLine(0, 0, 0, height() - 1);
        // The up button gives its last row to the dividing line, so the arrow is centred in one
        // row less. At a height of 10, inner is 9 and top is 3, which leaves three free rows above
        // and three below the arrow.
        if (direction_ > 0)
            painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        // A small black arrow: rows of 5, 3 and 1 pixels.
        const int inner = direction_ > 0 ? height() - 1 : height();
        const int offset = isDown() ? 1 : 0;
        // Column 0 is the edge line, so the arrow is centred in the columns after it: a width of
        // 15 gives cx = 8. While the button is down, the arrow moves one pixel right and down.
        const int cx = 1 + (width() - 1) / 2 + offset;
        const int top = (inner - 3) / 2 + offset;
        painter.setPen(Qt::NoPen);
        for (int row = 0; row < 3; ++row) {
            // half is the reach to each side of cx. Up goes 0, 1, 2 (rows of 1, 3 and 5 pixels,
            // tip on top); down goes 2, 1, 0.
            const int half = direction_ > 0 ? row : 2 - row;
            painter.fillRect(QRect(cx - half, top + row, 2 * half + 1, 1), Qt::black);
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            // Another button ends a hold; the press itself goes on to the window (its
            // right click opens the quit question).
            owner_->pressEnded(this);
            event->ignore();
            return;
        }
        owner_->buttonPressed(this);
    }
    bool event(QEvent* event) override {
        // Each of these can end a press without a release reaching the button. The hold is dropped
        // without a step, and a release that still arrives finds held_ empty and does nothing.
        switch (event->type()) {
        case QEvent::WindowBlocked:    // a modal box opened
        case QEvent::WindowDeactivate: // another window took over
        case QEvent::UngrabMouse:
        case QEvent::Hide:
            owner_->pressEnded(this);
            break;
        case QEvent::EnabledChange:
            // EnabledChange is sent for enabling too; only disabling ends the hold.
            if (!isEnabled())
                owner_->pressEnded(this);
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        // The second click of a double click is one more click.
        mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Qt keeps sending moves to the pressed button when the pointer is outside it, so the
        // rectangle test tells whether the pointer is still over the button.
        if (event->buttons().testFlag(Qt::LeftButton))
            owner_->buttonMoved(this, rect().contains(event->position().toPoint()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            owner_->buttonReleased(this, rect().contains(event->position().toPoint()));
    }

private:
    FlatSpinEdit* owner_;
    int direction_;
};

namespace {

// The text of the field: shown only, never focused; a left click starts the drag.
class SpinText : public QLineEdit {
    Q_OBJECT
public:
    SpinText(FlatSpinEdit* owner, DragStarter dragStarter)
        : QLineEdit(owner), owner_(owner), dragStarter_(std::move(dragStarter)) {
        setReadOnly(true);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setAcceptDrops(false);
    }

    // Takes no input-method text (composed letters of dead keys): nothing is typed here.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
        if (query == Qt::ImEnabled)
            return false;
        return QLineEdit::inputMethodQuery(query);
    }

public Q_SLOTS:
    // QLineEdit's paste, refused: a read-only QLineEdit pastes when told.
    void paste() {}

protected:
    void inputMethodEvent(QInputMethodEvent* event) override { event->ignore(); }
    // The field's menu, shown by the field (contextMenuEvent()).
    void contextMenuEvent(QContextMenuEvent* event) override { event->ignore(); }
    void mousePressEvent(QMouseEvent* event) override {
        // The callback announces the drag through the field's own signal, since users of the field
        // do not see this inner part. A press that is not taken falls through to QLineEdit.
        if (takeDisplayOnlyPress(
                this, event, [this] { Q_EMIT owner_->dragStarted(); }, dragStarter_))
            return;
        QLineEdit::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (isDisplayOnlyFollowUp(event))
            event->accept();
        else
            QLineEdit::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (isDisplayOnlyFollowUp(event))
            event->accept();
        else
            QLineEdit::mouseReleaseEvent(event);
    }

private:
    FlatSpinEdit* owner_;
    DragStarter dragStarter_;
};

// The field as a screen reader sees it: one spin box whose text and value are the field's
// text, its parts hidden inside.
class FlatSpinEditAccessible : public LineEditAccessible, public QAccessibleValueInterface {
public:
    explicit FlatSpinEditAccessible(FlatSpinEdit* spin)
        : LineEditAccessible(spin, QAccessible::SpinBox) {}

    FlatSpinEdit* spin() const { return static_cast<FlatSpinEdit*>(widget()); }
    QLineEdit* edit() const { return spin()->textPart(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the result is a void pointer, and with two base classes the value
        // interface does not have to start at the same address as the object.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return LineEditAccessible::interface_cast(type);
    }

    // No children are reported, so the text part and the buttons do not appear beside the spin box
    // that already speaks for them.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QVariant currentValue() const override { return spin()->value(); }
    void setCurrentValue(const QVariant& value) override {
        // A request from assistive technology is brought into the range first: with 1 to 31, 40
        // becomes 31. Something that is not a number converts to 0 and is then bounded in the same
        // way.
        spin()->setValue(qBound(spin()->minimum(), value.toInt(), spin()->maximum()));
    }
    QVariant maximumValue() const override { return spin()->maximum(); }
    QVariant minimumValue() const override { return spin()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    void doAction(const QString& name) override {
        if (name == increaseAction())
            spin()->stepUp();
        else if (name == decreaseAction())
            spin()->stepDown();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    QLineEdit* lineEdit() const override { return edit(); }
    QString valueText() const override { return spin()->text(); }
};

// Qt asks with the class name of the object and then with those of its base classes, so a subclass
// gets this interface too. Null leaves the object to other factories.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("talviren::FlatSpinEdit"))
        if (auto* spin = qobject_cast<FlatSpinEdit*>(object))
            return new FlatSpinEditAccessible(spin);
    return nullptr;
}

} // namespace

FlatSpinEdit::FlatSpinEdit(QWidget* parent, DragStarter dragStarter, HeldButtons heldButtons)
    : QWidget(parent), heldButtons_(std::move(heldButtons)) {
    installAccessibleFactoryOnce(accessibleFactory);

    // Neither the field nor its parts accept focus, so clicking an arrow leaves the keyboard focus
    // where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    text_ = new SpinText(this, std::move(dragStarter));
    flat::applyLook(text_, fieldColor_);
    // The text part sits inside the border, which already clears one pixel.
    text_->setTextMargins(0, 0, 0, 0);
    up_ = new SpinArrowButton(this, +1);
    down_ = new SpinArrowButton(this, -1);
    repeat_.setSingleShot(false);
    connect(&repeat_, &QTimer::timeout, this, &FlatSpinEdit::repeatStep);
    // Every change of the text passes here, whether it comes from setText() or a step. The signal
    // follows the text, not the number: going from "5" to "05" also emits valueChanged, with 5
    // again.
    connect(text_, &QLineEdit::textChanged, this, [this](const QString& text) {
        Q_EMIT textChanged(text);
        Q_EMIT valueChanged(value());
        QAccessibleValueChangeEvent event(this, value());
        QAccessible::updateAccessibility(&event);
    });
    // Needs all three parts to exist, so it comes last.
    layoutParts();
}

FlatSpinEdit::~FlatSpinEdit() = default;

// Defined here because the conversion to QWidget needs the full button class, which only this file
// has.
QWidget* FlatSpinEdit::upButton() const {
    return up_;
}

QWidget* FlatSpinEdit::downButton() const {
    return down_;
}

void FlatSpinEdit::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    // Keeps minimum_ <= maximum_, which std::clamp in step() requires: setRange(5, 3) gives 5 to
    // 5. The text is left alone, so value() can lie outside a new range until the next step.
    maximum_ = qMax(minimum, maximum);
}

QString FlatSpinEdit::text() const {
    return text_->text();
}

void FlatSpinEdit::setText(const QString& text) {
    // Setting an equal text again would still reset QLineEdit's editing state, so it is skipped.
    // The caret goes to the start in either case, so a text too long for the field shows its
    // beginning.
    if (text != text_->text())
        text_->setText(text);
    text_->setCursorPosition(0);
}

int FlatSpinEdit::value() const {
    bool ok = false;
    const int number = text_->text().toInt(&ok, 10);
    // An empty or non-numeric text counts as the minimum, so stepping up from it gives minimum +
    // 1. A number outside the range is returned as it stands.
    return ok ? number : minimum_;
}

void FlatSpinEdit::setFieldColor(const QColor& color) {
    if (color == fieldColor_)
        return;
    fieldColor_ = color;
    flat::applyLook(text_, fieldColor_);
    text_->setTextMargins(0, 0, 0, 0);
    update();
    up_->update();
    down_->update();
}

void FlatSpinEdit::step(int delta) {
    // The sum is made in 64 bits so that a step at the limits of int cannot overflow before it is
    // clamped. With a range of 0 to 10, a step up from 10 stays at 10, and one from a text of "50"
    // gives 10.
    const qint64 next = std::clamp(qint64(value()) + delta, qint64(minimum_), qint64(maximum_));
    setText(QString::number(next));
}

void FlatSpinEdit::buttonPressed(SpinArrowButton* button) {
    held_ = button;
    heldUnderPointer_ = true;
    // The first tick waits for kRepeatDelay; repeatStep() then shortens the interval. Starting the
    // timer here restores the long delay for each new press.
    repeat_.start(kRepeatDelay);
    button->update();
}

void FlatSpinEdit::buttonMoved(SpinArrowButton* button, bool underPointer) {
    // Moves that do not cross the button's edge are dropped, which saves repaints. Sliding off
    // does not stop the timer; ticks just make no step until the pointer is back.
    if (button != held_ || underPointer == heldUnderPointer_)
        return;
    heldUnderPointer_ = underPointer;
    button->update();
}

void FlatSpinEdit::buttonReleased(SpinArrowButton* button, bool underPointer) {
    if (button != held_)
        return;
    // The hold ends before the step, so slots run by the changed text find no press under way.
    // pressEnded() clears heldUnderPointer_, which is why the parameter decides here. The release
    // steps even after repeats: three ticks over the button and a release over it ask for four
    // steps.
    pressEnded(button);
    if (underPointer)
        step(button->direction());
}

void FlatSpinEdit::pressEnded(SpinArrowButton* button) {
    // Callers report the end of a press without checking that there was one; a button that is not
    // the held one changes nothing.
    if (button != held_)
        return;
    repeat_.stop();
    held_ = nullptr;
    heldUnderPointer_ = false;
    button->update();
}

void FlatSpinEdit::repeatStep() {
    repeat_.setInterval(kRepeatInterval);
    if (!held_) {
        repeat_.stop();
        return;
    }
    // A release that never reached the button (taken by another window, say).
    const Qt::MouseButtons held = heldButtons_ ? heldButtons_() : QGuiApplication::mouseButtons();
    if (!held.testFlag(Qt::LeftButton)) {
        pressEnded(held_);
        return;
    }
    if (heldUnderPointer_)
        step(held_->direction());
}

void FlatSpinEdit::layoutParts() {
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    // QRect::right() is the last column inside the rectangle, hence the + 1. In a field 100 wide,
    // inner runs from 1 to 98 and the buttons start at 99 - kButtonWidth.
    const int buttonLeft = inner.right() - kButtonWidth + 1;
    text_->setGeometry(
        QRect(QPoint(inner.left(), inner.top()), QPoint(buttonLeft - 1, inner.bottom())));
    // An odd height gives its extra row to the up button, which also draws the dividing line: 19
    // rows split into 10 and 9.
    const int upHeight = (inner.height() + 1) / 2;
    up_->setGeometry(buttonLeft, inner.top(), kButtonWidth, upHeight);
    down_->setGeometry(buttonLeft, inner.top() + upHeight, kButtonWidth, inner.height() - upHeight);
}

void FlatSpinEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Qt paints the child parts after this, and they cover everything but the outermost pixel,
    // where the border stays visible.
    flat::fillField(painter, rect(), fieldColor_);
    flat::paintFrame(painter, rect(), fieldColor_);
}

void FlatSpinEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void FlatSpinEdit::contextMenuEvent(QContextMenuEvent* event) {
    // Over the buttons too: the field's menu is its read-only text's edit menu.
    QMenu* menu = createEditMenu(text_);
    if (!menu)
        return;
    // popup() returns at once while the menu is still open, so the menu has to delete itself when
    // it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace talviren

#include "flatspinedit.moc"
