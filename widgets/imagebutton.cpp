/*
 * Joins two ways of pressing the button at click(), which emits clicked(). Mouse events go through
 * the tracker, which decides when a press and release make a click; the press action of an
 * assistive tool calls click() directly, with no mouse state involved.
 */
#include "widgets/imagebutton.h"

#include "widgets/accessiblefactory.h"

#include <QAccessibleWidget>

namespace talviren {
namespace {

// What assistive tools see of an image button: a push button whose press action clicks.
class ImageButtonAccessible : public QAccessibleWidget {
public:
    explicit ImageButtonAccessible(ImageButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            static_cast<ImageButton*>(widget())->click();
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// Returning null for any other object leaves it to the other installed factories.
QAccessibleInterface* imageButtonAccessibleFactory(const QString&, QObject* object) {
    if (auto* button = qobject_cast<ImageButton*>(object)) {
        return new ImageButtonAccessible(button);
    }
    return nullptr;
}

} // namespace

ImageButton::ImageButton(QWidget* parent) : Picture(parent) {
    setUp();
}

ImageButton::ImageButton(const QString& source, QWidget* parent) : Picture(source, parent) {
    setUp();
}

void ImageButton::setUp() {
    // Both constructors come through here, so the factory is requested for each button, whichever
    // way it was built.
    installAccessibleFactoryOnce(imageButtonAccessibleFactory);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void ImageButton::click() {
    Q_EMIT clicked();
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    leftClick_.press(event);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    if (leftClick_.release(event)) {
        click();
    }
}

void ImageButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The tracker clears its press here, so the release that follows emits nothing.
    leftClick_.doubleClick(event);
}

} // namespace talviren
