#pragma once
// The common frame of the two reference windows: borderless, fixed size, in the windows'
// colour, centred on the screen when first shown, shown modally, and closed (hidden, not
// destroyed) by a right click anywhere on it or by the context-menu key (or Shift+F10).
// Left clicks and other keys do nothing. A window's controls are built on its first
// showing (or by ensureBuilt()), so that creating both windows at start-up costs little.

#include <QDialog>
#include <QRgb>

#include <span>

class QLabel;

namespace talviren {

class HeaderPanel;
class Picture;

// One fixed caption of a reference window: Arial, transparent, one line, clipped.
struct CaptionPlace {
    enum Sizing {
        Fixed,          // keeps the rectangle below
        ToTextFromLeft, // sized to its text, keeping its left edge
        ToTextFromRight // sized to its text, keeping its right edge
    };
    const char* name;
    const char* text; // UTF-8; empty for a text handed in (see caption())
    int left, top, width, height;
    int pixelSize;
    bool bold;
    QRgb color;
    Qt::Alignment alignment;
    Sizing sizing = Fixed;
};

class ReferenceWindow : public QDialog {
    Q_OBJECT
public:
    ReferenceWindow(const QString& title, QSize size, QWidget* parent = nullptr);

    // The window's context menu: it has no entries; opening it closes the window.
    void dismiss();

    // Builds the window's controls if that has not been done yet.
    void ensureBuilt();
    bool isBuilt() const { return built_; }

    void setVisible(bool visible) override;

protected:
    // Makes the window's controls; called once, before the first showing.
    virtual void buildContents() = 0;

    // The pieces both windows are made of, each added above those made before it.
    // The backdrop disc, drawn opaque at its own size.
    Picture* addDisc(const QString& file, QPoint at);
    // The header band in the bands' colour, with its logo drawn transparently on it.
    HeaderPanel* addHeader(const QRect& band, const QString& logoFile, QPoint logoAt);
    // A fixed caption; `text` replaces the place's own text when that is empty.
    QLabel* addCaption(const CaptionPlace& place, const QString& text = QString());
    void addCaptions(std::span<const CaptionPlace> places);

    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool built_ = false;
    bool placed_ = false;
};

} // namespace talviren
