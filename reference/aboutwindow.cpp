/*
 * Builds the About window in two stages. The constructor copies the texts, then makes the fading
 * line and starts it at once; buildContents later adds the disc, captions, links and header band
 * around it. Both stages read the window's own copy in texts_, so the caller's AboutTexts need not
 * outlive the constructor.
 */
#include "reference/aboutwindow.h"

#include "desktop/fonts.h"
#include "product/palette.h"
#include "widgets/linklabel.h"
#include "widgets/textfader.h"

namespace talviren {
namespace {

constexpr QRgb kText = palette::kAboutText;
constexpr QRgb kName = palette::kAboutAuthorName;
constexpr Qt::Alignment kCentreTop = Qt::AlignHCenter | Qt::AlignTop;

// The credit line and the author's name, handed in.
constexpr CaptionPlace kDevelopedBy{"developedBy", "",    55,        72, 289, 22, 16,
                                    true,          kText, kCentreTop};
constexpr CaptionPlace kAuthorName{"authorName", "", 56,    100,   289,
                                   22,           21, false, kName, kCentreTop};
constexpr CaptionPlace kCaptions[] = {
    {"webCaption", "Site Web :", 60, 184, 77, 19, 16, true, kText, kCentreTop,
     CaptionPlace::ToTextFromLeft},
    {"emailCaption", "E mail :", 74, 204, 56, 19, 16, true, kText, kCentreTop,
     CaptionPlace::ToTextFromLeft},
};
// The author's profession, handed in.
constexpr CaptionPlace kProfession{"profession", "", 56,    124,   289,
                                   22,           16, false, kText, kCentreTop};

} // namespace

AboutWindow::AboutWindow(const AboutTexts& texts, QWidget* parent)
    : ReferenceWindow(QStringLiteral(" A propos"), QSize(401, 236), parent), texts_(texts) {
    setObjectName(QStringLiteral("aboutWindow"));
    fader_ = new TextFader(this);
    fader_->setObjectName(QStringLiteral("qualificationsFader"));
    // Centred in the 401-pixel window: 26 + 349 = 375 leaves 26 on the right. It ends at 152 + 25
    // = 177, above the links' row at 184.
    fader_->setGeometry(26, 152, 349, 25);
    fader_->setFont(arialFont(13));
    fader_->setColor(QColor(palette::kAboutQualifications));
    fader_->setAlignment(Qt::AlignHCenter);
    fader_->setWordWrap(true);
    fader_->setLineDelay(1250);
    fader_->setFadeDelay(30);
    fader_->setFadeStep(4);
    fader_->setRepeatCount(0);
    fader_->setLines(texts_.qualifications);
    // Started last, so that the first line already appears with its font, colour and delays set.
    fader_->setActive(true);
}

// The fading line and the links are children of the window, so Qt deletes them with it.
AboutWindow::~AboutWindow() = default;

// Makes a link owned by the window. Text and target are separate because the e-mail link shows the
// bare address but opens a longer one.
LinkLabel* AboutWindow::addLink(const char* name, const QRect& place, const QString& text,
                                const QString& url, Qt::Alignment vertical) {
    auto* link = new LinkLabel(this);
    link->setObjectName(QString::fromLatin1(name));
    link->setGeometry(place);
    link->setLinkLook(text, arialFont(16), QColor(palette::kAboutLink),
                      QColor(palette::kAboutLinkHover), Qt::AlignLeft | vertical);
    link->setUrl(url);
    return link;
}

void AboutWindow::buildContents() {
    // Bottom to top: the disc, the texts and links, the fading line, the header band.
    addDisc(QStringLiteral(":/pictures/disc-propos.svg"), QPoint(148, 72));
    addCaption(kDevelopedBy, texts_.developedBy);
    addCaption(kAuthorName, texts_.authorName);
    addCaptions(kCaptions);
    addCaption(kProfession, texts_.profession);
    webLink_ = addLink("webLink", QRect(143, 184, 206, 18), texts_.webAddress, texts_.webAddress,
                       Qt::AlignTop);
    emailLink_ = addLink("emailLink", QRect(135, 204, 200, 18), texts_.emailAddress,
                         QStringLiteral("mailto:") + texts_.emailAddress, Qt::AlignVCenter);
    // Made in the constructor, the fading line lies beneath everything added above; raising it
    // here, before the header is added, gives it its place in the stack.
    fader_->raise();
    // The band runs from -6 to 408, past both edges of the 401-pixel window, so its ends stay out
    // of sight.
    addHeader(QRect(-6, 0, 414, 64), QStringLiteral(":/pictures/logo-propos.svg"), QPoint(54, 10));
}

} // namespace talviren
