#include "widgets/busynotice.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace talviren {
namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

BusyNotice::BusyNotice(QWidget* window, const QString& text, const QRect& place, const QFont& font,
                       const QColor& textColor, const QColor& band)
    : QLabel(text, window) {
    setObjectName(QStringLiteral("busyNotice"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setGeometry(place);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, band);
    palette.setColor(QPalette::WindowText, textColor);
    setPalette(palette);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    QLabel::setVisible(false);
}

void BusyNotice::setVisible(bool visible) {
    QLabel::setVisible(visible);
    if (visible) {
        raise();
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

// A window's input comes to its native window first, which hands it to the widget it is
// meant for, giving that widget the focus on a press: dropped there, it reaches no widget
// and moves no focus. What is sent to a widget directly is dropped as it arrives.
bool BusyNotice::eventFilter(QObject* watched, QEvent* event) {
    if (!isInput(event->type()))
        return false;
    if (watched->isWindowType())
        return watched == window()->windowHandle() && event->type() != QEvent::MouseMove;
    return watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window();
}

} // namespace talviren
