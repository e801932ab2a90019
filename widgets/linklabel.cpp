/*
 * Paints one of two looks, normal or hover, chosen by the hovered_ flag that enter, leave and hide
 * events set. The setters store a value and ask for a repaint, and paintEvent() reads the outcome
 * through the current...() getters. Mouse events go to leftClick_; a completed click and the
 * accessible press action both end in click(), which emits the signal before it opens the address.
 * The accessible interface comes from a factory that the constructor installs, and it reads the
 * label's own state.
 */
#include "widgets/linklabel.h"

#include "widgets/accessiblefactory.h"

#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QHideEvent>
#include <QPainter>
#include <QPointer>

namespace talviren {
namespace {

bool isTrimmed(QChar c) {
    // The first test takes U+0000 to U+0020, isSpace() adds blanks such as U+00A0, and the
    // category adds U+007F to U+009F.
    return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control;
}

// What assistive tools see of a link label: a link named by its caption, whose press
// action clicks it.
class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        // The caption is only a fallback: an accessible name set on the widget wins, through the
        // base class.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return label()->caption();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        s.hotTracked = label()->isHovered();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            label()->click();
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The cast holds because the factory builds this interface only for objects that passed its
    // qobject_cast.
    LinkLabel* label() const { return static_cast<LinkLabel*>(widget()); }
};

QAccessibleInterface* linkLabelAccessibleFactory(const QString&, QObject* object) {
    if (auto* label = qobject_cast<LinkLabel*>(object)) {
        return new LinkLabelAccessible(label);
    }
    // A null result lets Qt go on to the other installed factories.
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(QWidget* parent) : QWidget(parent) {
    installAccessibleFactoryOnce(linkLabelAccessibleFactory);
    // The palette is read once; a later palette change leaves color_ as it is.
    color_ = palette().color(QPalette::WindowText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void LinkLabel::setCaption(const QString& caption) {
    if (caption_ == caption) {
        return;
    }
    caption_ = caption;
    update();
}

void LinkLabel::setColor(const QColor& color) {
    if (color_ == color) {
        return;
    }
    color_ = color;
    update();
}

void LinkLabel::setAlignment(Qt::Alignment alignment) {
    if (alignment_ == alignment) {
        return;
    }
    alignment_ = alignment;
    update();
}

void LinkLabel::setLinkLook(const QString& caption, const QFont& font, const QColor& color,
                            const QColor& hoverColor, Qt::Alignment alignment) {
    setCaption(caption);
    // From here on the hover values are set and no longer follow the normal ones. After a call
    // with "Help", setCaption("More") shows "More" normally but still "Help" under the pointer.
    setHoverCaption(caption);
    setFont(font);
    QFont underlined = font;
    underlined.setUnderline(true);
    setHoverFont(underlined);
    setColor(color);
    setHoverColor(hoverColor);
    setAlignment(alignment);
    setHoverAlignment(alignment);
}

void LinkLabel::setHoverCaption(const QString& caption) {
    // Stored without comparing, since even a value equal to the normal one turns the optional from
    // unset to set.
    hoverCaption_ = caption;
    update();
}

void LinkLabel::setHoverFont(const QFont& font) {
    hoverFont_ = font;
    update();
}

void LinkLabel::setHoverColor(const QColor& color) {
    hoverColor_ = color;
    update();
}

void LinkLabel::setHoverAlignment(Qt::Alignment alignment) {
    hoverAlignment_ = alignment;
    update();
}

void LinkLabel::setUrl(const QString& url) {
    url_ = url;
}

QUrl LinkLabel::urlToOpen() const {
    // The kept part is the half-open range from first to end. For two blanks, "abc" and a newline,
    // first stops at 2 and end at 5, so mid(2, 3) gives "abc"; in an all-blank text first reaches
    // end and the result is empty.
    qsizetype first = 0;
    qsizetype end = url_.size();
    while (first < end && isTrimmed(url_.at(first))) {
        ++first;
    }
    while (end > first && isTrimmed(url_.at(end - 1))) {
        --end;
    }
    const QString address = url_.mid(first, end - first);
    if (address.isEmpty()) {
        return QUrl();
    }
    const QUrl url(address, QUrl::TolerantMode);
    // A bare host parses as a valid relative URL, so validity alone is not enough: without a
    // scheme it goes on to fromUserInput().
    if (url.isValid() && !url.scheme().isEmpty()) {
        return url;
    }
    return QUrl::fromUserInput(address);
}

void LinkLabel::click() {
    // A slot connected to clicked() may delete the label; the guarded pointer then turns null and
    // no member is touched. The address is read after the signal, so a slot may still change it.
    const QPointer<LinkLabel> self(this);
    Q_EMIT clicked();
    if (!self) {
        return;
    }
    const QUrl url = urlToOpen();
    if (!url.isEmpty()) {
        // The desktop reports its own troubles, if any; the label adds nothing.
        (void)QDesktopServices::openUrl(url);
    }
}

void LinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setFont(currentFont());
    painter.setPen(currentColor());
    // Text larger than the rectangle would be drawn beyond it without the clip set above;
    // TextSingleLine turns line breaks into spaces.
    painter.drawText(rect(), int(currentAlignment()) | Qt::TextSingleLine, currentCaption());
}

void LinkLabel::setHovered(bool hovered) {
    if (hovered_ == hovered) {
        return;
    }
    hovered_ = hovered;
    update();
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QWidget::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    setHovered(false);
    QWidget::leaveEvent(event);
}

void LinkLabel::hideEvent(QHideEvent* event) {
    // A hidden label is under no pointer; it shows its normal look when shown again.
    setHovered(false);
    leftClick_.reset();
    QWidget::hideEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    leftClick_.press(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (leftClick_.release(event)) {
        // Kept last, because the label may no longer exist when click() returns.
        click();
    }
}

void LinkLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    leftClick_.doubleClick(event);
}

} // namespace talviren
