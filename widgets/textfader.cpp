/*
 * Shows a list of lines in turn, fading each into the next. The clock calls step(), which either
 * begins a change or raises level_, asks for a repaint and schedules the following call; restart()
 * puts the sequence back to its blank beginning. Painting goes through frame(), which blends
 * cached pictures of the old and new line, each drawn over a copy of what lies beneath the widget.
 * Whatever alters those pictures has to call forgetPictures(). Assistive tools and
 * shownLineChanged() follow the last fully shown line, not the one fading in.
 */
#include "widgets/textfader.h"

#include "widgets/accessiblefactory.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace talviren {
namespace {

// The clock of a running program: a single-shot timer on the GUI thread.
class TimerClock : public FaderClock {
public:
    TimerClock() {
        timer_.setSingleShot(true);
        // Qt's default coarse timer may be off by about 5 percent, which would make the fade steps
        // uneven.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (due_) {
                due_();
            }
        });
    }
    void callAfter(int milliseconds, std::function<void()> due) override {
        // Starting a running timer restarts it, so at most one call is pending and a new request
        // replaces the old one.
        due_ = std::move(due);
        timer_.start(milliseconds);
    }
    void cancel() override { timer_.stop(); }

private:
    QTimer timer_;
    std::function<void()> due_;
};

// What assistive tools see of a fader: a label showing the line now fully shown, as its
// name and as the text of its text interface (nothing of it can be selected or edited).
class TextFaderAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TextFaderAccessible(TextFader* fader)
        : QAccessibleWidget(fader, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            // Cast to the interface before it becomes a void pointer: with two base classes the
            // text interface lies at another address than the object itself.
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return line();
        }
        return QAccessibleWidget::text(t);
    }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // The end is exclusive: for "Welcome", text(3, 7) takes four characters and gives "come".
    QString text(int start, int end) const override { return line().mid(start, end - start); }
    int characterCount() const override { return int(line().size()); }
    // The line is drawn centred and may wrap: no place is given for single characters.
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    // Asked of the fader on each call, so there is no second copy to keep in step.
    QString line() const { return static_cast<const TextFader*>(object())->shownLine(); }
};

QAccessibleInterface* textFaderAccessibleFactory(const QString&, QObject* object) {
    if (auto* fader = qobject_cast<TextFader*>(object)) {
        return new TextFaderAccessible(fader);
    }
    return nullptr;
}

} // namespace

TextFader::TextFader(QWidget* parent) : QWidget(parent), clock_(std::make_unique<TimerClock>()) {
    installAccessibleFactoryOnce(textFaderAccessibleFactory);
    // Every step puts a whole composed picture on the screen: nothing beneath is repainted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

TextFader::~TextFader() {
    // The pending call captures this fader and must not outlive it.
    clock_->cancel();
}

void TextFader::setLines(const QStringList& lines) {
    lines_ = lines;
    forgetPictures();
    restart();
}

void TextFader::setActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    if (active_) {
        restart();
    } else {
        // Stopping keeps the picture and the position as they are, even in the middle of a fade;
        // activating again starts from the blank beginning.
        clock_->cancel();
    }
}

void TextFader::setColor(const QColor& color) {
    if (color_ == color) {
        return;
    }
    color_ = color;
    forgetPictures();
    update();
}

void TextFader::setAlignment(Qt::Alignment alignment) {
    // Only the horizontal part is kept, as withLine() adds vertical centring itself: right and top
    // together become right.
    alignment = alignment & Qt::AlignHorizontal_Mask;
    if (alignment_ == alignment) {
        return;
    }
    alignment_ = alignment;
    forgetPictures();
    update();
}

void TextFader::setWordWrap(bool wrap) {
    if (wordWrap_ == wrap) {
        return;
    }
    wordWrap_ = wrap;
    forgetPictures();
    update();
}

void TextFader::setClock(std::unique_ptr<FaderClock> clock) {
    // The old clock is cancelled before it is replaced, and restart() then schedules on the new
    // one. A null clock brings back the timer.
    clock_->cancel();
    clock_ = clock ? std::move(clock) : std::make_unique<TimerClock>();
    restart();
}

int TextFader::shownIndex() const {
    return level_ >= 100 ? current_ : previous_;
}

QString TextFader::shownLine() const {
    const int index = shownIndex();
    return index >= 0 && index < lines_.size() ? lines_.at(index) : QString();
}

void TextFader::announceShownLine(const QString& before) {
    // Callers take the text before they change the state. Texts are compared, not indexes, so two
    // equal neighbouring lines cause no announcement.
    if (shownLine() == before) {
        return;
    }
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    Q_EMIT shownLineChanged(shownLine());
}

void TextFader::restart() {
    const QString before = shownLine();
    clock_->cancel();
    current_ = -1;
    previous_ = -1;
    level_ = 0;
    steps_ = 0;
    passes_ = 0;
    update();
    announceShownLine(before);
    if (active_) {
        schedule(kStartDelay);
    }
}

void TextFader::schedule(int milliseconds) {
    clock_->callAfter(milliseconds, [this] { step(); });
}

void TextFader::step() {
    if (lines_.isEmpty()) {
        // Nothing is scheduled for an empty list; setLines() starts the sequence again.
        return;
    }
    const QString before = shownLine();
    // With a fadeStep_ of 30 a line passes through levels 30, 60, 90 and 100; the step after that
    // begins the next change.
    if (current_ < 0 || level_ >= 100) {
        // A change begins: the line shown becomes the old one.
        int next = current_ + 1;
        if (next >= lines_.size()) {
            next = 0;
            // A pass ends when the list wraps. With three lines and a repeatCount_ of 2, the first
            // wrap goes on and the second returns with the last line left fully shown and no call
            // pending. A count of zero or less repeats without end.
            ++passes_;
            if (repeatCount_ > 0 && passes_ >= repeatCount_) {
                return;
            }
        }
        previous_ = current_;
        current_ = next;
        level_ = fadeStep_;
    } else {
        level_ = qMin(100, level_ + fadeStep_);
    }
    ++steps_;
    update();
    announceShownLine(before);
    // Read after the signal, so a slot that calls setActive(false) prevents the next call.
    if (active_) {
        schedule(level_ >= 100 ? lineDelay_ : fadeDelay_);
    }
}

QImage TextFader::blend(const QImage& oldPicture, const QImage& newPicture, int level) {
    level = qBound(0, level, 100);
    // In RGB32 each pixel is one 32-bit word, which the loops below read and write as QRgb.
    const QImage older = oldPicture.convertToFormat(QImage::Format_RGB32);
    const QImage newer = newPicture.convertToFormat(QImage::Format_RGB32);
    QImage out(newer.size(), QImage::Format_RGB32);
    out.setDevicePixelRatio(newer.devicePixelRatio());
    const int rest = 100 - level;
    const int rows = qMin(older.height(), newer.height());
    const int columns = qMin(older.width(), newer.width());
    for (int y = 0; y < rows; ++y) {
        const auto* o = reinterpret_cast<const QRgb*>(older.constScanLine(y));
        const auto* n = reinterpret_cast<const QRgb*>(newer.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < columns; ++x) {
            // Each product is divided on its own, so a sum cannot exceed 255 but may come out one
            // lower: 255 with 255 at level 50 gives 127 + 127 = 254.
            d[x] = qRgb(qRed(n[x]) * level / 100 + qRed(o[x]) * rest / 100,
                        qGreen(n[x]) * level / 100 + qGreen(o[x]) * rest / 100,
                        qBlue(n[x]) * level / 100 + qBlue(o[x]) * rest / 100);
        }
    }
    return out;
}

QImage TextFader::background(qreal devicePixelRatio) {
    // Rounded up so that a fractional scale leaves no uncovered edge: a width of 101 at ratio 1.5
    // needs 152 pixels.
    const QSize pixels(int(std::ceil(width() * devicePixelRatio)),
                       int(std::ceil(height() * devicePixelRatio)));
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    QWidget* beneath = parentWidget();
    image.fill((beneath ? beneath : this)->palette().color(QPalette::Window));
    if (!beneath) {
        return image;
    }
    // The parent's own background, then each visible sibling below the fader, drawn as
    // they are stacked. The fader itself is not drawn, so nothing recurses into it.
    const QRect place = geometry();
    beneath->render(&image, QPoint(), QRegion(place), QWidget::DrawWindowBackground);
    for (QObject* child : beneath->children()) {
        // Children are listed from bottom to top, so those after the fader lie above it and do not
        // belong in its background.
        if (child == this) {
            break;
        }
        auto* sibling = qobject_cast<QWidget*>(child);
        if (!sibling || sibling->isWindow() || sibling->isHidden() ||
            !sibling->geometry().intersects(place)) {
            continue;
        }
        // The overlap is in the parent's coordinates and is converted twice. With the fader at
        // (100, 50) sized 200 by 40 and a sibling at (80, 60) sized 50 by 100, the overlap is 30
        // by 30 at (100, 60): it is drawn at (0, 10) in the image and taken from (20, 0) in the
        // sibling.
        const QRect part = sibling->geometry() & place;
        sibling->render(&image, part.topLeft() - place.topLeft(),
                        QRegion(part.translated(-sibling->pos())),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return image;
}

QImage TextFader::withLine(int index, qreal devicePixelRatio) {
    if (background_.isNull()) {
        background_ = background(devicePixelRatio);
    }
    // The line goes on a copy, so one background_ serves both the old and the new line. An index
    // outside the list gives the background alone.
    QImage image = background_.copy();
    if (index >= 0 && index < lines_.size()) {
        QPainter painter(&image);
        painter.setFont(font());
        painter.setPen(color_);
        painter.setClipRect(rect());
        int flags = int(alignment_) | Qt::AlignVCenter;
        if (wordWrap_) {
            flags |= Qt::TextWordWrap;
        }
        painter.drawText(QRectF(rect()), flags, lines_.at(index));
    }
    return image;
}

QImage TextFader::frame(qreal devicePixelRatio) {
    // Painting for another scale, such as after a move to another screen, makes all cached
    // pictures useless.
    if (background_.isNull() || background_.devicePixelRatio() != devicePixelRatio) {
        forgetPictures();
    }
    const auto ensure = [&](QImage& picture, int& pictureIndex, int index) {
        if (pictureIndex != index || picture.isNull() ||
            picture.devicePixelRatio() != devicePixelRatio) {
            picture = withLine(index, devicePixelRatio);
            pictureIndex = index;
        }
    };
    // When a change has begun, the picture of the line that was coming in is now the old.
    if (oldPictureIndex_ != previous_ && newPictureIndex_ == previous_) {
        oldPicture_ = newPicture_;
        oldPictureIndex_ = previous_;
    }
    // Must follow the hand-over above, since it overwrites newPicture_ with the line now coming
    // in.
    ensure(newPicture_, newPictureIndex_, current_);
    // At full level, or before the first line, no old picture is needed and the blend is skipped.
    if (level_ >= 100 || current_ < 0) {
        return newPicture_;
    }
    ensure(oldPicture_, oldPictureIndex_, previous_);
    return blend(oldPicture_, newPicture_, level_);
}

void TextFader::forgetPictures() {
    background_ = QImage();
    oldPicture_ = QImage();
    newPicture_ = QImage();
    // -2 matches no state, whereas -1 is the valid index of the blank picture.
    oldPictureIndex_ = -2;
    newPictureIndex_ = -2;
}

void TextFader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    // The frame is opaque and covers the widget, so its pixels replace what is there instead of
    // being blended with it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), frame(ratio));
}

void TextFader::resizeEvent(QResizeEvent* event) {
    forgetPictures();
    QWidget::resizeEvent(event);
}

void TextFader::moveEvent(QMoveEvent* event) {
    // The background is cut out at the fader's place in its parent, so a move alone makes it
    // stale.
    forgetPictures();
    QWidget::moveEvent(event);
}

void TextFader::changeEvent(QEvent* event) {
    switch (event->type()) {
    // The font alters the drawn text, the parent and the palette alter the background; the text
    // colour comes from color_, not from the palette.
    case QEvent::FontChange:
    case QEvent::ParentChange:
    case QEvent::PaletteChange:
        forgetPictures();
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

} // namespace talviren
