#pragma once
// The program's two type faces, asked for by family list so the nearest installed
// font (Liberation Sans on Linux) stands in with the same character height. The lists
// are resolved against the font database once, so every font names the one installed
// family it ends on. On Windows they are drawn through DirectWrite at every scale.

#include <QFont>

namespace talviren {

// Arial with the given character height in pixels.
QFont arialFont(int pixelSize, bool bold = false);
// Arial at the given size in points, as paper asks for it.
QFont arialPointFont(qreal pointSize, bool bold = false);
// MS Sans Serif with the given character height in pixels.
QFont sansSerifFont(int pixelSize, bool bold = false);

} // namespace talviren
