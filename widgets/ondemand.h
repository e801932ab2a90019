#pragma once
// The on-demand module: the part of the program that needs Qt's print support and Qt's
// SVG renderer, built as a module of its own (ondemand/) and loaded at the first print or
// the first picture drawn as a vector, not at start-up. It is looked for beside the
// executable, then in the program's library folder of an installed system; it is loaded
// once and kept for the life of the program.

#include <QtGlobal>

namespace talviren {

// The module's entry point `name`; nullptr when the module or the entry point is missing
// (the first such failure is reported on the standard error once).
QFunctionPointer onDemandFunction(const char* name);

} // namespace talviren
