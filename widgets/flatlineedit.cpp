/*
 * Gives line edits a common flat look and turns left presses on a display-only field into a drag.
 * Painting goes in layers: the field colour, then QLineEdit's own drawing, then the frame. The
 * mouse handlers ask isDisplayOnly() at each event, so a change of mode takes effect at the next
 * one, and whatever they don't take over goes to QLineEdit.
 */
#include "widgets/flatlineedit.h"

#include "desktop/fonts.h"

#include <QMouseEvent>
#include <QPainter>

namespace talviren {

namespace flat {

QColor borderColor() {
    return QColor(160, 150, 131);
}

void fillField(QPainter& painter, const QRect& rect, const QColor& fieldColor) {
    painter.fillRect(rect, fieldColor);
}

void paintFrame(QPainter& painter, const QRect& rect, const QColor& fieldColor) {
    // The margin: a ring of kMargin pixels just inside the border.
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    // Four separate strips leave the middle untouched, since the text is already painted there.
    painter.fillRect(QRect(inner.left(), inner.top(), inner.width(), kMargin), fieldColor);
    // bottom() is the last row inside the rectangle, hence the + 1: with inner rows 1 to 18, the
    // strip starts at 19 - kMargin and ends at 18.
    painter.fillRect(QRect(inner.left(), inner.bottom() - kMargin + 1, inner.width(), kMargin),
                     fieldColor);
    painter.fillRect(QRect(inner.left(), inner.top(), kMargin, inner.height()), fieldColor);
    painter.fillRect(QRect(inner.right() - kMargin + 1, inner.top(), kMargin, inner.height()),
                     fieldColor);
    painter.setPen(borderColor());
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the given width and height, so a 100 by 20 field
    // passes 99 by 19 to stay inside itself.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void applyLook(QLineEdit* edit, const QColor& fieldColor) {
    edit->setFrame(false);
    edit->setFont(sansSerifFont(11));
    QPalette palette = edit->palette();
    // Setting all three groups keeps the colours the same when the window is inactive or the field
    // is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, fieldColor);
        palette.setColor(group, QPalette::Window, fieldColor);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    edit->setPalette(palette);
    // Qt keeps two pixels between its contents rectangle and the text; one more clears the
    // border, so the text starts right after the margin.
    edit->setTextMargins(1, 0, 1, 0);
}

} // namespace flat

FlatLineEdit::FlatLineEdit(QWidget* parent, DragStarter dragStarter)
    : QLineEdit(parent), dragStarter_(std::move(dragStarter)) {
    flat::applyLook(this, fieldColor_);
}

void FlatLineEdit::setFieldColor(const QColor& color) {
    if (color == fieldColor_)
        return;
    fieldColor_ = color;
    // The palette holds the colour as well, so it must change along with fieldColor_ or QLineEdit
    // would paint with the old one.
    flat::applyLook(this, fieldColor_);
    update();
}

QVariant FlatLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    // Reports input methods as disabled while display-only; the other queries still get
    // QLineEdit's answer.
    if (query == Qt::ImEnabled && isDisplayOnly())
        return false;
    return QLineEdit::inputMethodQuery(query);
}

void FlatLineEdit::paintEvent(QPaintEvent* event) {
    {
        // The inner scope ends this painter before QLineEdit opens its own, as a widget takes only
        // one active painter at a time.
        QPainter painter(this);
        flat::fillField(painter, rect(), fieldColor_);
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    // Goes last so that the border and margin cover anything the base class drew there, such as
    // text scrolled sideways.
    flat::paintFrame(painter, rect(), fieldColor_);
}

void FlatLineEdit::mousePressEvent(QMouseEvent* event) {
    // Other buttons make the call return false and reach QLineEdit as usual.
    if (isDisplayOnly() && takeDisplayOnlyPress(
                               this, event, [this] { Q_EMIT dragStarted(); }, dragStarter_))
        return;
    QLineEdit::mousePressEvent(event);
}

void FlatLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends a double click in place of the second press, so it needs the same handling.
    if (isDisplayOnly() && takeDisplayOnlyPress(
                               this, event, [this] { Q_EMIT dragStarted(); }, dragStarter_))
        return;
    QLineEdit::mouseDoubleClickEvent(event);
}

void FlatLineEdit::mouseMoveEvent(QMouseEvent* event) {
    // QLineEdit would otherwise extend a selection on a left-button move, though it was never
    // given the press.
    if (isDisplayOnly() && isDisplayOnlyFollowUp(event)) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void FlatLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left button's release is held back, matching the press that was taken over.
    if (isDisplayOnly() && isDisplayOnlyFollowUp(event)) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

} // namespace talviren
