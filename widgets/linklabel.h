#pragma once
// A hyperlink label: one line of text on a transparent background, under the hand
// pointer, keeping its size and clipping a longer text. While the pointer is over it, it
// shows its hover caption, font, colour and alignment (each one left unset follows its
// normal counterpart); when the pointer leaves, the normal ones come back. A left click
// emits clicked() and then asks the desktop (QDesktopServices::openUrl, never a shell) to
// open the label's address, trimmed of leading and trailing blanks and control characters;
// whether that works is the desktop's business, the label says nothing. Tests take the
// addresses as Qt lets any program do, with QDesktopServices::setUrlHandler(). Other
// buttons and context-menu requests go on to the window beneath. Assistive tools see a
// link named by the caption.

#include "widgets/leftclick.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace talviren {

class LinkLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QString hoverCaption READ hoverCaption WRITE setHoverCaption)
    Q_PROPERTY(QFont hoverFont READ hoverFont WRITE setHoverFont)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor hoverColor READ hoverColor WRITE setHoverColor)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(Qt::Alignment hoverAlignment READ hoverAlignment WRITE setHoverAlignment)
    Q_PROPERTY(QString url READ url WRITE setUrl)

public:
    explicit LinkLabel(QWidget* parent = nullptr);

    // The normal look. The normal font is the widget's font().
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setColor(const QColor& color);
    QColor color() const { return color_; }
    // Horizontal and vertical placement of the text in the label's rectangle.
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return alignment_; }

    // The usual link: `caption` in `font` and `color`, placed by `alignment`; under the
    // pointer the same caption and placement, the font underlined, the text in `hoverColor`.
    void setLinkLook(const QString& caption, const QFont& font, const QColor& color,
                     const QColor& hoverColor, Qt::Alignment alignment);

    // The look under the pointer; what is not set follows the normal look.
    void setHoverCaption(const QString& caption);
    QString hoverCaption() const { return hoverCaption_.value_or(caption_); }
    void setHoverFont(const QFont& font);
    QFont hoverFont() const { return hoverFont_.value_or(font()); }
    void setHoverColor(const QColor& color);
    QColor hoverColor() const { return hoverColor_.value_or(color_); }
    void setHoverAlignment(Qt::Alignment alignment);
    Qt::Alignment hoverAlignment() const { return hoverAlignment_.value_or(alignment_); }

    // The address a left click opens, as given (it is trimmed when opened).
    void setUrl(const QString& url);
    QString url() const { return url_; }
    // The address as handed to the desktop: trimmed of blanks and control characters.
    // A bare host such as "www.example.org" gets a scheme; an empty address stays empty.
    QUrl urlToOpen() const;

    // Whether the pointer is over the label, and what it therefore shows.
    bool isHovered() const { return hovered_; }
    QString currentCaption() const { return hovered_ ? hoverCaption() : caption_; }
    QFont currentFont() const { return hovered_ ? hoverFont() : font(); }
    QColor currentColor() const { return hovered_ ? hoverColor() : color_; }
    Qt::Alignment currentAlignment() const { return hovered_ ? hoverAlignment() : alignment_; }

public Q_SLOTS:
    // Acts as a left click: emits clicked(), then opens the address.
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setHovered(bool hovered);

    QString caption_;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    std::optional<QString> hoverCaption_;
    std::optional<QFont> hoverFont_;
    std::optional<QColor> hoverColor_;
    std::optional<Qt::Alignment> hoverAlignment_;
    QString url_;
    bool hovered_ = false;
    LeftClickTracker leftClick_{this};
};

} // namespace talviren
