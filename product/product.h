#pragma once
// The product's constants, in one place low enough for every part that shows them: its
// title with the version and the author's credits (name, credit line, profession,
// qualifications, addresses); its colours are product/palette.h. The version and the
// author's name and addresses come from CMake (product/version.h, generated), which gives
// the package the same.

#include "product/version.h"

#include <QString>
#include <QStringList>

namespace talviren::product {

// "TALVIREN": the product's name, as its title picture and logos show it in letters.
inline QString name() {
    return QStringLiteral("TALVIREN");
}

// "TALVIREN Version 1.0": the main window's title, the error box's caption, the page's foot.
inline QString applicationTitle() {
    return name() + QStringLiteral(" Version ") + QString::fromUtf8(kVersion);
}

// "Docteur VARLANDE".
inline QString authorName() {
    return QString::fromUtf8(kAuthor);
}

// What stands before the author's name in the credit line.
inline QString developedBy() {
    return QStringLiteral("Logiciel développé par le");
}

// "Logiciel développé par le Docteur VARLANDE": the main window's footer, the page's foot.
inline QString creditLine() {
    return developedBy() + QLatin1Char(' ') + authorName();
}

inline QString profession() {
    return QStringLiteral("Médecin du sport et nutritionniste");
}

// The addresses lie under the reserved domain example.org until real ones are given.
inline QString webSite() {
    return QString::fromUtf8(kAuthorWebSite);
}

inline QString emailAddress() {
    return QString::fromUtf8(kAuthorEmail);
}

// The qualifications, in the order the About window shows them. Each fits on one
// line of the About window's fading line (349 pixels at Arial 13 px).
inline QStringList qualifications() {
    return {
        QStringLiteral("Docteur en médecine"),
        QStringLiteral("Capacité de médecine et biologie du sport"),
        QStringLiteral("Diplôme universitaire de nutrition humaine"),
        QStringLiteral("Diplôme universitaire de diététique et nutrition du sportif"),
        QStringLiteral("Diplôme universitaire d'anthropométrie"),
        QStringLiteral("Attestation d'études en physiologie de l'exercice"),
        QStringLiteral("Diplôme interuniversitaire de médecine du sport"),
        QStringLiteral("Ancien attaché des hôpitaux"),
        QStringLiteral("Médecin fédéral"),
    };
}

} // namespace talviren::product
