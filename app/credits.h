#pragma once
// The author's credits, shown in the main window's footer and in the About window.

#include <QString>

namespace talviren::credits {

inline const QString kCreditLine = QStringLiteral("Logiciel développé par le Docteur VARLANDE");
inline const QString kEmailAddress = QStringLiteral("varlande@talviren.fr");
inline const QString kApplicationTitle = QStringLiteral("TALVIREN Version 1.0");

} // namespace talviren::credits
