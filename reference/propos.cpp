/*
 * Builds the About window in two stages. The constructor makes the fading line and starts it; the
 * disc, captions, links and header wait for buildContents(), which the base class runs once. Both
 * stages read texts_, taken at construction, so the texts have to be complete by then.
 */
#include "reference/propos.h"

#include "widgets/fonts.h"
#include "widgets/linklabel.h"
#include "widgets/textfader.h"

TProposForm* ProposForm = nullptr;

using namespace talviren;

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kName = qRgb(255, 248, 179);
constexpr QRgb kLinkHover = qRgb(255, 209, 87);
constexpr Qt::Alignment kCentreTop = Qt::AlignHCenter | Qt::AlignTop;

// The last two rows are sized to their text, so only their left and top count: the widths 77 and
// 56 are replaced by the measured ones.
constexpr CaptionPlace kCaptions[] = {
    {"Label6", "Logiciel développé par le", 55, 72, 289, 22, 16, true, kWhite, kCentreTop},
    {"Label5", "Docteur VARLANDE", 56, 100, 289, 22, 21, false, kName, kCentreTop},
    {"Label4", "Site Web :", 60, 184, 77, 19, 16, true, kWhite, kCentreTop,
     CaptionPlace::ToTextFromLeft},
    {"Label1", "E mail :", 74, 204, 56, 19, 16, true, kWhite, kCentreTop,
     CaptionPlace::ToTextFromLeft},
};
// The author's profession, handed in.
constexpr CaptionPlace kProfession{"Label2", "", 56, 124, 289, 22, 16, false, kWhite, kCentreTop};

} // namespace

TProposForm::TProposForm(const AboutTexts& texts, QWidget* parent)
    : ReferenceWindow(QStringLiteral(" A propos"), QSize(401, 236), parent), texts_(texts) {
    setObjectName(QStringLiteral("ProposForm"));
    TextFader1 = new TextFader(this);
    TextFader1->setObjectName(QStringLiteral("TextFader1"));
    TextFader1->setGeometry(26, 152, 349, 25);
    TextFader1->setFont(arialFont(13));
    TextFader1->setColor(Qt::white);
    TextFader1->setAlignment(Qt::AlignHCenter);
    TextFader1->setWordWrap(true);
    TextFader1->setLineDelay(1250);
    TextFader1->setFadeDelay(30);
    TextFader1->setFadeStep(4);
    TextFader1->setRepeatCount(0);
    TextFader1->setLines(texts_.qualifications);
    TextFader1->setActive(true);
}

TProposForm::~TProposForm() {
    // Keeps the global from dangling, yet leaves it alone if it already points to another window.
    if (ProposForm == this)
        ProposForm = nullptr;
}

// Shows `text` but opens `url`, which lets the mail link carry its "mailto:" unseen. `vertical`
// gives only the vertical half of the alignment.
LinkLabel* TProposForm::addLink(const char* name, const QRect& place, const QString& text,
                                const QString& url, Qt::Alignment vertical) {
    auto* link = new LinkLabel(this);
    link->setObjectName(QString::fromLatin1(name));
    link->setGeometry(place);
    link->setLinkLook(text, arialFont(16), Qt::white, QColor(kLinkHover), Qt::AlignLeft | vertical);
    link->setUrl(url);
    return link;
}

void TProposForm::buildContents() {
    // Bottom to top: the disc, the texts and links, the fading line, the header band.
    addDisc(QStringLiteral(":/pictures/disc-propos.svg"), QPoint(148, 72));
    addCaptions(kCaptions);
    addCaption(kProfession, texts_.profession);
    AsUrlLabel3 = addLink("AsUrlLabel3", QRect(143, 184, 206, 18), texts_.webAddress,
                          texts_.webAddress, Qt::AlignTop);
    AsUrlLabel2 = addLink("AsUrlLabel2", QRect(135, 204, 200, 18), texts_.emailAddress,
                          QStringLiteral("mailto:") + texts_.emailAddress, Qt::AlignVCenter);
    // Made in the constructor, the fading line lies below everything added since; without this the
    // disc would be above it. The header comes afterwards and so still ends on top.
    TextFader1->raise();
    addHeader(QRect(-6, 0, 414, 64), QStringLiteral(":/pictures/logo-propos.svg"), QPoint(54, 10));
}
