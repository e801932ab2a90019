/*
 * Paints a non-editable combo box by hand, without the style's drawing, and gives its list rows of
 * a fixed height. arrowRect() and textRect() are computed from the current size, and paintEvent()
 * draws within both. Colour and focus changes only request a repaint, which then reads the current
 * state.
 */
#include "widgets/flatcombobox.h"

#include "desktop/fonts.h"
#include "widgets/flatlineedit.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace talviren {
namespace {

// Rows of the drop-down list, kItemHeight pixels high.
class FlatItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(FlatComboBox::kItemHeight);
        return size;
    }
};

} // namespace

FlatComboBox::FlatComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setFrame(false);
    setFont(sansSerifFont(11));
    auto* list = new QListView(this);
    // Lets the view measure one row and reuse the result, which fits because the delegate gives
    // every row the same height.
    list->setUniformItemSizes(true);
    list->setFont(sansSerifFont(11));
    setView(list);
    // The delegate is set on the combo box's current view, so the list has to be installed first.
    setItemDelegate(new FlatItemDelegate(this));
}

FlatComboBox::~FlatComboBox() = default;

void FlatComboBox::setFieldColor(const QColor& color) {
    if (color == fieldColor_)
        return;
    fieldColor_ = color;
    update();
}

QRect FlatComboBox::arrowRect() const {
    // For a field 100 by 20 this covers x 88 to 98 and y 1 to 18, leaving the outer pixel on three
    // sides to the border.
    return QRect(width() - 1 - kArrowWidth, 1, kArrowWidth, height() - 2);
}

QRect FlatComboBox::textRect() const {
    // Inside the border and its margin, left of the arrow area's line.
    const int left = 1 + flat::kMargin;
    // At width 100 the arrow area starts at 88 and its line is at 87, so 86 is the last free pixel
    // before the margin is taken off.
    const int right = arrowRect().left() - 2 - flat::kMargin;
    return QRect(QPoint(left, 1 + flat::kMargin), QPoint(right, height() - 2 - flat::kMargin));
}

void FlatComboBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect all = rect();
    flat::fillField(painter, all, fieldColor_);

    const QRect text = textRect();
    const bool focused = hasFocus();
    if (focused)
        painter.fillRect(text, palette().brush(QPalette::Active, QPalette::Highlight));
    painter.setFont(font());
    painter.setPen(focused ? palette().color(QPalette::Active, QPalette::HighlightedText)
                           : QColor(Qt::black));
    const QRect textArea = text.adjusted(1, 0, -1, 0);
    // Shortens a text that is too wide with an ellipsis, so that it stops before the arrow area.
    const QString shown = fontMetrics().elidedText(currentText(), Qt::ElideRight, textArea.width());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);

    flat::paintFrame(painter, all, fieldColor_);

    // The arrow area: white, its left line in the border colour, a black arrow.
    const QRect arrow = arrowRect();
    // Has to follow paintFrame(), whose margin strips in the field colour also run through this
    // area.
    painter.fillRect(arrow, Qt::white);
    painter.setPen(flat::borderColor());
    painter.drawLine(arrow.left() - 1, 0, arrow.left() - 1, all.height() - 1);
    const int cx = arrow.left() + arrow.width() / 2;
    const int top = arrow.top() + (arrow.height() - 3) / 2;
    // The rows are 5, 3 and 1 pixels wide around cx. With the area at 88 and 11 wide, cx is 93 and
    // the rows start at 91, 92 and 93.
    for (int row = 0; row < 3; ++row)
        painter.fillRect(QRect(cx - (2 - row), top + row, 2 * (2 - row) + 1, 1), Qt::black);
}

void FlatComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    update();
}

void FlatComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    update();
}

void FlatComboBox::contextMenuEvent(QContextMenuEvent* event) {
    event->ignore();
}

} // namespace talviren
