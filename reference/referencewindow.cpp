/*
 * Takes a reference window from hidden to shown and back. setVisible() has the controls built and
 * the window centred before QDialog shows it, and the right click and the menu keys both end in
 * dismiss(). built_ and placed_ are never reset, so a window shown again is neither rebuilt nor
 * centred anew.
 */
#include "reference/referencewindow.h"

#include "desktop/centre.h"
#include "desktop/fonts.h"
#include "product/palette.h"
#include "product/product.h"
#include "widgets/headerpanel.h"
#include "widgets/label.h"
#include "widgets/picture.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>

namespace talviren {

ReferenceWindow::ReferenceWindow(const QString& title, QSize size, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(title);
    setFixedSize(size);
    setModal(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(palette::kReferenceWindow));
    setPalette(palette);
    setAutoFillBackground(true);
    // No control takes the focus: the window holds it, and with it the context-menu key.
    setFocusPolicy(Qt::StrongFocus);
}

void ReferenceWindow::dismiss() {
    // A platform that turns the context-menu key into a request as well asks twice.
    if (isVisible()) {
        reject();
    }
}

void ReferenceWindow::ensureBuilt() {
    if (built_) {
        return;
    }
    // Set before the call, so that a buildContents() that leads back here, by showing the window
    // for instance, does not build twice.
    built_ = true;
    buildContents();
}

// show(), hide() and exec() all pass through here, so none of them can show the window unbuilt.
void ReferenceWindow::setVisible(bool visible) {
    if (visible) {
        ensureBuilt();
        // Placed before its native window exists (see desktop/centre.h).
        if (!placed_) {
            placed_ = true;
            centreOnScreen(this);
        }
    }
    QDialog::setVisible(visible);
}

void ReferenceWindow::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    dismiss();
}

// Other keys go to QWidget's handler, past QDialog's, which would turn Escape into reject().
void ReferenceWindow::keyPressEvent(QKeyEvent* event) {
    // The modifiers must match exactly: Ctrl+Shift+F10 does not count.
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (event->key() == Qt::Key_Menu || shiftF10) {
        event->accept();
        dismiss();
        return;
    }
    // The window has no keyboard commands of its own: not even Escape closes it.
    QWidget::keyPressEvent(event);
}

Picture* ReferenceWindow::addDisc(const QString& file, QPoint at) {
    auto* disc = new Picture(file, this);
    disc->setObjectName(QStringLiteral("disc"));
    disc->move(at);
    return disc;
}

// `logoAt` is relative to the band, the logo's parent: with a band at x = -6, a logo at x = 54
// stands at 48 in the window.
HeaderPanel* ReferenceWindow::addHeader(const QRect& band, const QString& logoFile, QPoint logoAt) {
    auto* panel = new HeaderPanel(this);
    panel->setObjectName(QStringLiteral("header"));
    panel->setGeometry(band);
    panel->setColor(QColor(palette::kHeaderBand));
    auto* logo = new Picture(logoFile, panel);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setAccessibleName(product::name());
    logo->setTransparent(true);
    logo->move(logoAt);
    return panel;
}

QLabel* ReferenceWindow::addCaption(const CaptionPlace& place, const QString& text) {
    const QString caption = text.isEmpty() ? QString::fromUtf8(place.text) : text;
    const QFont font = arialFont(place.pixelSize, place.bold);
    QRect rect(place.left, place.top, place.width, place.height);
    if (place.sizing != CaptionPlace::Fixed) {
        const QFontMetrics metrics(font);
        const QSize size(metrics.horizontalAdvance(caption), metrics.height());
        // For left 60, width 77 and a text 70 wide, the first case keeps left at 60 and the second
        // moves it to 60 + 77 - 70 = 67. The sum is used because QRect::right() is one less than
        // left + width.
        rect = place.sizing == CaptionPlace::ToTextFromLeft
                   ? QRect(rect.topLeft(), size)
                   : QRect(QPoint(rect.left() + rect.width() - size.width(), rect.top()), size);
    }
    return makeLabel(this, place.name, caption, rect, font, QColor(place.color), place.alignment);
}

void ReferenceWindow::addCaptions(std::span<const CaptionPlace> places) {
    for (const CaptionPlace& place : places) {
        addCaption(place);
    }
}

} // namespace talviren
