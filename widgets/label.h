#pragma once
// The program's fixed labels: a plain-text caption at a fixed place, in a given font and
// colour, on a transparent background (the window and its pictures show through).

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace talviren {

QLabel* makeLabel(QWidget* parent, const char* objectName, const QString& text, const QRect& place,
                  const QFont& font, const QColor& color, Qt::Alignment alignment);

} // namespace talviren
