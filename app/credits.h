#pragma once
// The author's credits in one place: the credit line and the e-mail address of the main
// window's footer, and the profession, qualifications and addresses the About window
// shows. The addresses lie under the reserved domain example.org until real ones are given.

#include <QString>
#include <QStringList>

namespace talviren::credits {

inline const QString kCreditLine = QStringLiteral("Logiciel développé par le Docteur VARLANDE");
inline const QString kProfession = QStringLiteral("Médecin du sport et nutritionniste");
inline const QString kWebAddress = QStringLiteral("https://www.example.org");
inline const QString kEmailAddress = QStringLiteral("varlande@example.org");
inline const QString kApplicationTitle = QStringLiteral("TALVIREN Version 1.0");

// The nine qualifications, in the order the About window shows them. Each fits on one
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

} // namespace talviren::credits
