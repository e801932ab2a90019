#pragma once
// Colours of pixels, for the tests that sample what a widget or a page shows.

#include <QColor>

#include <cstdlib>

// Colours equal within `tolerance` in each of red, green, blue and alpha.
inline bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance &&
           std::abs(a.alpha() - b.alpha()) <= tolerance;
}
