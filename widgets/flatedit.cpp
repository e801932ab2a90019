#include "widgets/flatedit.h"

#include "widgets/displayonly.h"
#include "widgets/fonts.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QValidator>

namespace talviren {

namespace flat {

QColor borderColor() {
    return QColor(160, 150, 131);
}

void fillField(QPainter& painter, const QRect& rect, const QColor& fieldColor) {
    painter.fillRect(rect, fieldColor);
}

void paintFrame(QPainter& painter, const QRect& rect, const QColor& fieldColor) {
    // The margin: a ring of kMargin pixels just inside the border.
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    painter.fillRect(QRect(inner.left(), inner.top(), inner.width(), kMargin), fieldColor);
    painter.fillRect(QRect(inner.left(), inner.bottom() - kMargin + 1, inner.width(), kMargin),
                     fieldColor);
    painter.fillRect(QRect(inner.left(), inner.top(), kMargin, inner.height()), fieldColor);
    painter.fillRect(QRect(inner.right() - kMargin + 1, inner.top(), kMargin, inner.height()),
                     fieldColor);
    painter.setPen(borderColor());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void applyLook(QLineEdit* edit, const QColor& fieldColor) {
    edit->setFrame(false);
    edit->setFont(sansSerifFont(11));
    QPalette palette = edit->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, fieldColor);
        palette.setColor(group, QPalette::Window, fieldColor);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    edit->setPalette(palette);
    // Qt keeps two pixels between its contents rectangle and the text; one more clears the
    // border, so the text starts right after the margin.
    edit->setTextMargins(1, 0, 1, 0);
}

} // namespace flat

namespace {

// Keeps every letter of the text in capitals, whatever path the text came by.
class CapitalsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = FlatEdit::toCapitals(input);
        return Acceptable;
    }
};

} // namespace

FlatEdit::FlatEdit(QWidget* parent) : QLineEdit(parent) {
    flat::applyLook(this, fieldColor_);
    setCursor(Qt::IBeamCursor);
}

FlatEdit::~FlatEdit() = default;

QString FlatEdit::toCapitals(const QString& text) {
    QString out;
    out.reserve(text.size());
    const QList<uint> codes = text.toUcs4();
    for (uint code : codes) {
        const char32_t upper = QChar::toUpper(static_cast<char32_t>(code));
        // Keep the length: a capital that would leave the character's plane is not taken.
        const bool samePlane = QChar::requiresSurrogates(upper) == QChar::requiresSurrogates(code);
        const char32_t chosen = samePlane ? upper : static_cast<char32_t>(code);
        out.append(QString::fromUcs4(&chosen, 1));
    }
    return out;
}

void FlatEdit::setFieldColor(const QColor& color) {
    if (color == fieldColor_)
        return;
    fieldColor_ = color;
    flat::applyLook(this, fieldColor_);
    update();
}

void FlatEdit::setUpperCase(bool on) {
    if (on == upperCase_)
        return;
    upperCase_ = on;
    if (on) {
        capitals_ = new CapitalsValidator(this);
        setValidator(capitals_);
        // A validator only sees later changes: convert what is already there.
        const int cursor = cursorPosition();
        QLineEdit::setText(toCapitals(text()));
        setCursorPosition(cursor);
    } else {
        if (validator() == capitals_)
            setValidator(nullptr);
        delete capitals_;
    }
}

void FlatEdit::setDisplayOnly(bool on) {
    displayOnly_ = on;
    setReadOnly(on);
    setAcceptDrops(!on);
    setFocusPolicy(on ? Qt::TabFocus : Qt::StrongFocus);
    setCursor(on ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void FlatEdit::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        flat::fillField(painter, rect(), fieldColor_);
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    flat::paintFrame(painter, rect(), fieldColor_);
}

void FlatEdit::keyPressEvent(QKeyEvent* event) {
    // Typed letters go in as capitals directly, so typing keeps its undo steps (the
    // validator would otherwise rewrite the text after each key).
    if (upperCase_ && !isReadOnly() && !event->text().isEmpty()) {
        const QString upper = toCapitals(event->text());
        if (upper != event->text()) {
            QKeyEvent capital(event->type(), event->key(), event->modifiers(),
                              event->nativeScanCode(), event->nativeVirtualKey(),
                              event->nativeModifiers(), upper, event->isAutoRepeat(),
                              static_cast<quint16>(event->count()));
            QLineEdit::keyPressEvent(&capital);
            event->setAccepted(capital.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

QVariant FlatEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled && displayOnly_)
        return false;
    return QLineEdit::inputMethodQuery(query);
}

void FlatEdit::paste() {
    if (!displayOnly_)
        QLineEdit::paste();
}

void FlatEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (displayOnly_) {
        // A read-only QLineEdit still inserts input-method text.
        event->ignore();
        return;
    }
    if (upperCase_ && !event->commitString().isEmpty()) {
        QInputMethodEvent capital(event->preeditString(), event->attributes());
        capital.setCommitString(toCapitals(event->commitString()), event->replacementStart(),
                                event->replacementLength());
        QLineEdit::inputMethodEvent(&capital);
        event->setAccepted(capital.isAccepted());
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void FlatEdit::mousePressEvent(QMouseEvent* event) {
    if (displayOnly_ && takeDisplayOnlyPress(this, event, [this] { Q_EMIT dragStarted(); }))
        return;
    QLineEdit::mousePressEvent(event);
}

void FlatEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (displayOnly_ && takeDisplayOnlyPress(this, event, [this] { Q_EMIT dragStarted(); }))
        return;
    QLineEdit::mouseDoubleClickEvent(event);
}

void FlatEdit::mouseMoveEvent(QMouseEvent* event) {
    if (displayOnly_ && isDisplayOnlyFollowUp(event)) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void FlatEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (displayOnly_ && isDisplayOnlyFollowUp(event)) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

} // namespace talviren
