// The report's line rule on arbitrary texts and widths. Input: eight bytes, the width as a
// double's bit pattern (little endian), then the text in UTF-8 (any bytes). Texts are
// measured by a stand-in for font metrics: each UTF-16 unit has a width of 0 to 9 from its
// code, combining marks and format characters none. Properties: the line is a prefix of the
// text, and where the width is a finite number of zero or more, the line fits it.

#include "report/linerule.h"

#include "fuzzcheck.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

qreal widthOf(const QString& text) {
    qreal total = 0;
    for (QChar c : text) {
        const auto category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
            category == QChar::Other_Format)
            continue;
        total += c.unicode() % 10;
    }
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8)
        return 0;
    double width;
    std::memcpy(&width, data, sizeof width);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 8), qsizetype(size - 8));
    const QString line = talviren::firstLine(text, width, widthOf);
    FUZZ_CHECK(text.startsWith(line), "width %.17g, text '%s': line '%s' is not its prefix", width,
               qPrintable(text), qPrintable(line));
    if (std::isfinite(width) && width >= 0)
        FUZZ_CHECK(widthOf(line) <= width, "width %.17g, text '%s': line '%s' is %.17g wide", width,
                   qPrintable(text), qPrintable(line), widthOf(line));
    return 0;
}
