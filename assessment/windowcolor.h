#pragma once
// The colour of the main window, RGB(77, 77, 57): its background, and the panel and title
// band of the two result charts that stand on it.

#include <QColor>

namespace talviren {

inline const QColor kWindowColor(77, 77, 57);

} // namespace talviren
