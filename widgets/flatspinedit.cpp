#include "widgets/flatspinedit.h"

#include "widgets/displayonly.h"
#include "widgets/flatedit.h"
#include "widgets/lineeditaccessible.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFontMetrics>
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
    SpinArrowButton(FlatSpinEditInteger* owner, int direction)
        : QWidget(owner), m_owner(owner), m_direction(direction) {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }

    int direction() const { return m_direction; }
    bool isDown() const { return m_owner->m_held == this && m_owner->m_heldUnderPointer; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor field = m_owner->fieldColor();
        painter.fillRect(rect(), isDown() ? field.darker(115) : field);
        painter.setPen(flat::borderColor());
        // The column's left edge; the up button also draws the line between the two.
        painter.drawLine(0, 0, 0, height() - 1);
        if (m_direction > 0)
            painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        // A small black arrow: rows of 5, 3 and 1 pixels.
        const int inner = m_direction > 0 ? height() - 1 : height();
        const int offset = isDown() ? 1 : 0;
        const int cx = 1 + (width() - 1) / 2 + offset;
        const int top = (inner - 3) / 2 + offset;
        painter.setPen(Qt::NoPen);
        for (int row = 0; row < 3; ++row) {
            const int half = m_direction > 0 ? row : 2 - row;
            painter.fillRect(QRect(cx - half, top + row, 2 * half + 1, 1), Qt::black);
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        m_owner->buttonPressed(this);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        // The second click of a double click is one more click.
        mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons().testFlag(Qt::LeftButton))
            m_owner->buttonMoved(this, rect().contains(event->position().toPoint()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_owner->buttonReleased(this, rect().contains(event->position().toPoint()));
    }

private:
    FlatSpinEditInteger* m_owner;
    int m_direction;
};

namespace {

// The text of the field: shown only, never focused; a left click starts the drag.
class SpinText : public QLineEdit {
public:
    explicit SpinText(FlatSpinEditInteger* owner) : QLineEdit(owner), m_owner(owner) {
        setReadOnly(true);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setAcceptDrops(false);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (takeDisplayOnlyPress(this, event, [this] { Q_EMIT m_owner->dragStarted(); }))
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
    FlatSpinEditInteger* m_owner;
};

// The field as a screen reader sees it: one spin box whose text and value are the field's
// text, its parts hidden inside.
class FlatSpinEditAccessible : public LineEditAccessible, public QAccessibleValueInterface {
public:
    explicit FlatSpinEditAccessible(FlatSpinEditInteger* spin)
        : LineEditAccessible(spin, QAccessible::SpinBox) {}

    FlatSpinEditInteger* spin() const { return static_cast<FlatSpinEditInteger*>(widget()); }
    QLineEdit* edit() const { return spin()->textPart(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return LineEditAccessible::interface_cast(type);
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QAccessible::State state() const override {
        QAccessible::State s = LineEditAccessible::state();
        s.readOnly = true; // nothing can be typed
        return s;
    }

    QVariant currentValue() const override { return spin()->value(); }
    void setCurrentValue(const QVariant& value) override {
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

    // The text is read-only; where its characters stand is in the text part.
    QRect characterRect(int offset) const override {
        const QString shown = spin()->text();
        if (offset < 0 || offset >= shown.size())
            return QRect();
        const QFontMetrics metrics(edit()->font());
        const int x = 2 + metrics.horizontalAdvance(shown.left(offset));
        const int y = (edit()->height() - metrics.height() + 1) / 2;
        return QRect(edit()->mapToGlobal(QPoint(x, y)),
                     QSize(metrics.horizontalAdvance(shown.at(offset)), metrics.height()));
    }

protected:
    QLineEdit* lineEdit() const override { return edit(); }
    QString valueText() const override { return spin()->text(); }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("talviren::FlatSpinEditInteger"))
        if (auto* spin = qobject_cast<FlatSpinEditInteger*>(object))
            return new FlatSpinEditAccessible(spin);
    return nullptr;
}

} // namespace

FlatSpinEditInteger::FlatSpinEditInteger(QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    m_text = new SpinText(this);
    flat::applyLook(m_text, m_fieldColor);
    // The text part sits inside the border, which already clears one pixel.
    m_text->setTextMargins(0, 0, 0, 0);
    m_up = new SpinArrowButton(this, +1);
    m_down = new SpinArrowButton(this, -1);
    m_repeat.setSingleShot(false);
    connect(&m_repeat, &QTimer::timeout, this, &FlatSpinEditInteger::repeatStep);
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& text) {
        Q_EMIT textChanged(text);
        Q_EMIT valueChanged(value());
        QAccessibleValueChangeEvent event(this, value());
        QAccessible::updateAccessibility(&event);
    });
    layoutParts();
}

FlatSpinEditInteger::~FlatSpinEditInteger() = default;

QWidget* FlatSpinEditInteger::upButton() const {
    return m_up;
}

QWidget* FlatSpinEditInteger::downButton() const {
    return m_down;
}

void FlatSpinEditInteger::setRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = qMax(minimum, maximum);
}

QString FlatSpinEditInteger::text() const {
    return m_text->text();
}

void FlatSpinEditInteger::setText(const QString& text) {
    if (text != m_text->text())
        m_text->setText(text);
    m_text->setCursorPosition(0);
}

int FlatSpinEditInteger::value() const {
    bool ok = false;
    const int number = m_text->text().toInt(&ok, 10);
    return ok ? number : m_minimum;
}

void FlatSpinEditInteger::setFieldColor(const QColor& color) {
    if (color == m_fieldColor)
        return;
    m_fieldColor = color;
    flat::applyLook(m_text, m_fieldColor);
    m_text->setTextMargins(0, 0, 0, 0);
    update();
    m_up->update();
    m_down->update();
}

void FlatSpinEditInteger::step(int delta) {
    const qint64 next = std::clamp(qint64(value()) + delta, qint64(m_minimum), qint64(m_maximum));
    setText(QString::number(next));
}

void FlatSpinEditInteger::buttonPressed(SpinArrowButton* button) {
    m_held = button;
    m_heldUnderPointer = true;
    m_repeat.start(kRepeatDelay);
    button->update();
}

void FlatSpinEditInteger::buttonMoved(SpinArrowButton* button, bool underPointer) {
    if (button != m_held || underPointer == m_heldUnderPointer)
        return;
    m_heldUnderPointer = underPointer;
    button->update();
}

void FlatSpinEditInteger::buttonReleased(SpinArrowButton* button, bool underPointer) {
    if (button != m_held)
        return;
    m_repeat.stop();
    m_held = nullptr;
    m_heldUnderPointer = false;
    button->update();
    if (underPointer)
        step(button->direction());
}

void FlatSpinEditInteger::repeatStep() {
    m_repeat.setInterval(kRepeatInterval);
    if (!m_held) {
        m_repeat.stop();
        return;
    }
    if (m_heldUnderPointer)
        step(m_held->direction());
}

void FlatSpinEditInteger::layoutParts() {
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const int buttonLeft = inner.right() - kButtonWidth + 1;
    m_text->setGeometry(
        QRect(QPoint(inner.left(), inner.top()), QPoint(buttonLeft - 1, inner.bottom())));
    const int upHeight = (inner.height() + 1) / 2;
    m_up->setGeometry(buttonLeft, inner.top(), kButtonWidth, upHeight);
    m_down->setGeometry(buttonLeft, inner.top() + upHeight, kButtonWidth,
                        inner.height() - upHeight);
}

void FlatSpinEditInteger::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    flat::fillField(painter, rect(), m_fieldColor);
    flat::paintFrame(painter, rect(), m_fieldColor);
}

void FlatSpinEditInteger::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void FlatSpinEditInteger::contextMenuEvent(QContextMenuEvent* event) {
    // Over the buttons too: the field's menu is its read-only text's edit menu.
    QMenu* menu = m_text->createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace talviren
