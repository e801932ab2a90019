#pragma once
// The flat whole-number field with up and down buttons (height and weight).
//
// Nothing can be typed into it and it never takes the keyboard focus: it changes only
// through its two small flat arrow buttons, stacked in a 22-pixel-wide column inside its
// right end. A click adds or subtracts 1 when the button is released over the button it
// was pressed on; holding a button repeats the step 400 ms after the press and then every
// 100 ms while it stays pressed under the pointer. Each step reads the text as a whole
// number (any other text counts as the lower limit), adds or subtracts 1 and clamps the
// result to the limits. The hold ends, with no step, whenever the press ends otherwise than
// by a release: another mouse button pressed, a modal box opening, the window deactivated
// or the grab lost, the button hidden or disabled, or no left button seen held when the
// repeat timer fires.
//
// The text part is display-only: a left click starts the no-accept drag of displayonly.h,
// a right click anywhere on the field opens the edit menu of a read-only line edit. The
// drag and the source of the held mouse buttons are handed in at construction, so that
// tests give their own.
// Screen readers see the field itself as a spin box named by its accessible name, with the
// text as its value.

#include "widgets/displayonly.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace talviren {

class SpinArrowButton;

class FlatSpinEdit : public QWidget {
    Q_OBJECT
public:
    // Where the repeat learns which mouse buttons are held; empty:
    // QGuiApplication::mouseButtons().
    using HeldButtons = std::function<Qt::MouseButtons()>;

    // dragStarter: the text's display-only drag, the real one when empty (displayonly.h).
    explicit FlatSpinEdit(QWidget* parent = nullptr, DragStarter dragStarter = {},
                          HeldButtons heldButtons = {});
    ~FlatSpinEdit() override;

    static constexpr int kButtonWidth = 22;
    static constexpr int kRepeatDelay = 400;
    static constexpr int kRepeatInterval = 100;

    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    QString text() const;
    void setText(const QString& text);
    // The text as a whole number; a text that is not one counts as the lower limit.
    int value() const;
    void setValue(int value) { setText(QString::number(value)); }

    void setFieldColor(const QColor& color);
    QColor fieldColor() const { return fieldColor_; }

    // The parts, for the window's tests and for this field's own.
    QWidget* upButton() const;
    QWidget* downButton() const;
    QLineEdit* textPart() const { return text_; }
    // The repeat timer of a held button: single interval kRepeatDelay after the press,
    // then kRepeatInterval. Its timeout steps when the held button is under the pointer.
    QTimer* repeatTimer() { return &repeat_; }
    // True while an arrow button is held.
    bool isHeld() const { return held_ != nullptr; }

public Q_SLOTS:
    // One step as a button gives it: +1 or -1 from value(), clamped to the limits.
    void stepUp() { step(+1); }
    void stepDown() { step(-1); }

Q_SIGNALS:
    void textChanged(const QString& text);
    void valueChanged(int value);
    // A display-only click on the text is about to start its drag.
    void dragStarted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class SpinArrowButton;

    void step(int delta);
    void buttonPressed(SpinArrowButton* button);
    void buttonMoved(SpinArrowButton* button, bool underPointer);
    void buttonReleased(SpinArrowButton* button, bool underPointer);
    // The press of button ended otherwise than by its release: no step.
    void pressEnded(SpinArrowButton* button);
    void repeatStep();
    void layoutParts();

    QLineEdit* text_ = nullptr;
    SpinArrowButton* up_ = nullptr;
    SpinArrowButton* down_ = nullptr;
    SpinArrowButton* held_ = nullptr;
    bool heldUnderPointer_ = false;
    QTimer repeat_;
    int minimum_ = 0;
    int maximum_ = 99;
    QColor fieldColor_ = Qt::white;
    HeldButtons heldButtons_;
};

} // namespace talviren
