#pragma once
// The flat drop-down list of the sheet (the sex selector): nothing can be typed, the
// field has the flat border and margin of the other fields, an 11-pixel white arrow area
// at its right with a black downward arrow, and items 13 pixels high in its list. While
// it has the focus its text is shown in the system's selection colours. A right click is
// not its business: the context-menu event goes on to the window.

#include <QColor>
#include <QComboBox>

namespace talviren {

class FlatComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit FlatComboBox(QWidget* parent = nullptr);
    ~FlatComboBox() override;

    static constexpr int kArrowWidth = 11;
    static constexpr int kItemHeight = 13;

    void setFieldColor(const QColor& color);
    QColor fieldColor() const { return fieldColor_; }

    // The rectangle of the white arrow area (inside the border, left line excluded).
    QRect arrowRect() const;
    // The rectangle that carries the text (and the selection colours under focus).
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // QComboBox keeps every context-menu event, even with no line edit to give it to;
    // this one hands it on to the window.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QColor fieldColor_ = Qt::white;
};

} // namespace talviren
