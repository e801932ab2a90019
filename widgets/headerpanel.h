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
    Q_PROPERTY(QColor colorStart READ colorStart WRITE setColorStart)

public:
    explicit HeaderPanel(QWidget* parent = nullptr);

    // The band's colour.
    void setColorStart(const QColor& color);
    QColor colorStart() const { return colorStart_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colorStart_{Qt::white};
};

} // namespace talviren
