#pragma once
// The header band across the top of a window: a flat strip painted in one colour, with
// no caption and no bevel, carrying child pictures (the title logo). The band takes no
// mouse input of its own, so a right click over it, or over a picture on it, goes on to
// the window's context-menu handling.

#include <QColor>
#include <QWidget>

namespace talviren {

class HeaderPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit HeaderPanel(QWidget* parent = nullptr);

    // The band's colour.
    void setColor(const QColor& color);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_{Qt::white};
};

} // namespace talviren
