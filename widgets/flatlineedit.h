#pragma once
// The flat look of the patient sheet's fields, and the flat line edit that FlatEdit and
// FlatMaskEdit are: a one-pixel border of RGB(160, 150, 131) with a two-pixel margin of the
// field's own colour inside it, no native frame, MS Sans Serif 11 px in black. While the
// field is display-only (read-only, reached by Tab but never by a click), a left press or
// double click starts the no-accept drag of displayonly.h instead of placing a caret, the
// moves and the release after it are swallowed, and no input-method text is taken.

#include "widgets/displayonly.h"

#include <QColor>
#include <QLineEdit>

class QPainter;

namespace talviren {

namespace flat {
// The border colour of every flat field.
QColor borderColor();
// Width of the field-coloured margin inside the border.
inline constexpr int kMargin = 2;
// Fills rect with the field colour (before the field's own drawing).
void fillField(QPainter& painter, const QRect& rect, const QColor& fieldColor);
// Draws the border and the margin inside it (after the field's own drawing).
void paintFrame(QPainter& painter, const QRect& rect, const QColor& fieldColor);
// Gives a line edit the flat look: no native frame, the field colour as its base, black
// text in MS Sans Serif 11 px, text clear of the border and margin.
void applyLook(QLineEdit* edit, const QColor& fieldColor);
} // namespace flat

class FlatLineEdit : public QLineEdit {
    Q_OBJECT
public:
    void setFieldColor(const QColor& color);
    QColor fieldColor() const { return fieldColor_; }

    // Display-only: read-only, unless a field says otherwise.
    virtual bool isDisplayOnly() const { return isReadOnly(); }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

Q_SIGNALS:
    // A display-only click is about to start its drag.
    void dragStarted();

protected:
    // dragStarter: the display-only drag, the real one when empty (displayonly.h).
    FlatLineEdit(QWidget* parent, DragStarter dragStarter);

    void paintEvent(QPaintEvent* event) override;
    // While display-only, the drag's press and what follows it; otherwise QLineEdit's.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor fieldColor_ = Qt::white;
    DragStarter dragStarter_;
};

} // namespace talviren
