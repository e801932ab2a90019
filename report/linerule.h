#pragma once
// The report's line rule for a text box: where the first line of a text ends when the box
// is `width` wide. A line may end after a blank or after a hyphen inside a word; a piece
// with no such break that is wider than the box is cut to the characters that fit and the
// rest of it is dropped. Nothing is shrunk and no ellipsis is added. Only the first line
// is ever printed, so that is all this computes; the widths come from the caller (the
// box's font on the device it prints on), which keeps the rule free of any drawing.

#include <QString>

#include <functional>

namespace talviren {

// The first line the report prints of text in a box width wide (same unit as widthOf).
//
// The result is always a prefix of text, taken up to the first line feed or carriage
// return:
//   - the whole text when it fits (trailing blanks included: they take their room);
//   - otherwise the longest run of whole pieces that fits, a piece ending after a blank
//     or after a hyphen that follows a character other than a blank (a leading minus
//     sign, as in "-1,37", belongs to the number; leading blanks belong to the first
//     piece), less the one blank at which the line breaks: it stands at the end of the
//     line, where it would only push right-aligned text off the box's edge (the blanks
//     after it belong to the next line, which is not printed);
//   - otherwise, when not even the first piece fits, the longest run of its characters
//     (never splitting a character made of several code units) that fits: possibly "".
// A piece fits when widthOf(line) <= width; a width that is not a number fits nothing.
QString firstLine(const QString& text, qreal width,
                  const std::function<qreal(const QString&)>& widthOf);

} // namespace talviren
