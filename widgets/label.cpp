/*
 * Makes a label that its parent, when given, owns and deletes.
 */
#include "widgets/label.h"

#include <QLabel>

namespace talviren {

QLabel* makeLabel(QWidget* parent, const char* objectName, const QString& text, const QRect& place,
                  const QFont& font, const QColor& color, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(alignment);
    // Without this QLabel guesses the format, and a text such as <b>x</b> would lose its tags.
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(false);
    QPalette palette = label->palette();
    // WindowText is the role QLabel draws its text in.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace talviren
