#include "widgets/boxframe.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

namespace talviren {
namespace {

constexpr int kBorder = 1;
constexpr int kBarHeight = 24;
constexpr int kButtonSide = 18;

// The title bar's one button: a cross, lit under the pointer.
class CloseButton : public QAbstractButton {
public:
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("boxCloseButton"));
        setAccessibleName(QStringLiteral("Fermer"));
        setFocusPolicy(Qt::NoFocus); // as a window manager's: not in the box's tab cycle
        setFixedSize(kButtonSide, kButtonSide);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse())
            painter.fillRect(rect(), palette().color(QPalette::Midlight));
        QPen pen(palette().color(QPalette::WindowText), 2);
        painter.setPen(pen);
        const QRectF cross = QRectF(rect()).adjusted(5, 5, -5, -5);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.bottomLeft(), cross.topRight());
    }
};

// The border and the title bar, laid over the box; the rest of the box shows through and
// takes its own input (the frame's mask is the border and the bar).
class BoxFrame : public QWidget {
public:
    explicit BoxFrame(QDialog* box) : QWidget(box), box_(box), close_(new CloseButton(this)) {
        setObjectName(QStringLiteral("boxFrame"));
        connect(close_, &QAbstractButton::clicked, box, &QWidget::close);
        box->installEventFilter(this);
        fitToBox();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_) {
            switch (event->type()) {
            case QEvent::Resize:
                fitToBox();
                break;
            case QEvent::Show:
            case QEvent::ChildAdded:
                raise(); // above the box's own controls, made before or after the frame
                break;
            case QEvent::WindowTitleChange:
                update();
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QPalette& colours = box_->palette();
        const QRect bar = barRect();
        painter.fillRect(bar, colours.color(QPalette::Window).darker(115));
        painter.setPen(colours.color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        QFont font = box_->font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(colours.color(QPalette::WindowText));
        const QRect caption = bar.adjusted(kButtonSide + 8, 0, -(kButtonSide + 8), 0);
        painter.drawText(
            caption, Qt::AlignCenter,
            painter.fontMetrics().elidedText(box_->windowTitle(), Qt::ElideRight, caption.width()));
    }

    // A press on the bar, off the button, moves the box as a window manager's bar does.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && barRect().contains(event->position().toPoint())) {
            if (QWindow* window = box_->windowHandle())
                window->startSystemMove();
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }

private:
    QRect barRect() const { return QRect(kBorder, kBorder, width() - 2 * kBorder, kBarHeight); }

    void fitToBox() {
        setGeometry(box_->rect());
        const QRect all = rect();
        setMask(QRegion(all).subtracted(
            QRegion(all.adjusted(kBorder, kBorder + kBarHeight, -kBorder, -kBorder))));
        close_->move(width() - kBorder - 4 - kButtonSide, kBorder + (kBarHeight - kButtonSide) / 2);
        raise();
    }

    QDialog* box_;
    CloseButton* close_;
};

} // namespace

bool boxesFrameThemselves() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void frameBoxItself(QDialog* box) {
    if (box->findChild<QWidget*>(QStringLiteral("boxFrame"), Qt::FindDirectChildrenOnly))
        return;
    box->setWindowFlags((box->windowFlags() | Qt::FramelessWindowHint) &
                        ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The box's own layout starts below the bar and inside the border.
    box->setContentsMargins(kBorder, kBorder + kBarHeight, kBorder, kBorder);
    new BoxFrame(box);
}

void frameBox(QDialog* box) {
    if (boxesFrameThemselves())
        frameBoxItself(box);
}

QAbstractButton* boxCloseButton(const QDialog* box) {
    return box->findChild<QAbstractButton*>(QStringLiteral("boxCloseButton"));
}

} // namespace talviren
