#pragma once
// The common frame of the two reference windows: borderless, fixed size, centred on the
// screen when first shown, shown modally, and closed (hidden, not destroyed) by a right
// click anywhere on it or by the context-menu key.

#include <QDialog>

namespace talviren {

class ReferenceWindow : public QDialog {
    Q_OBJECT
public:
    ReferenceWindow(const QString& title, QSize size, QWidget* parent = nullptr);

    // The window's context menu: it has no entries; opening it closes the window.
    void PopupMenu1Popup();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};

} // namespace talviren
