#pragma once
// A picture that acts as a push button, as in the main window's button row. It shows the
// hand pointer over it and nothing else: no hover, pressed or focused look, and it never
// takes the keyboard focus. clicked() comes when the left button is released over the
// button on which it was pressed; a double click acts once. Other buttons are not its
// business: they, and context-menu requests, go on to the window beneath. Assistive
// tools see a push button named by its accessible name, whose press action clicks it.

#include "widgets/leftclick.h"
#include "widgets/picture.h"

namespace talviren {

class ImageButton : public Picture {
    Q_OBJECT

public:
    explicit ImageButton(QWidget* parent = nullptr);
    // Loads `source` and sizes the button to the picture.
    explicit ImageButton(const QString& source, QWidget* parent = nullptr);

public Q_SLOTS:
    // Acts as a completed left click: emits clicked().
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setUp();

    LeftClickTracker leftClick_{this};
};

} // namespace talviren
