#pragma once
// AboutWindow: the About window, with the author's credits: who developed the program, the
// author's profession, a fading line that cycles through the author's qualifications for
// the life of the program (from the window's creation, shown or not), and two links, to
// the author's web site and e-mail address. The author's details are handed in (AboutTexts),
// the product's own (product/product.h) unless a caller gives others.

#include "product/product.h"
#include "reference/referencewindow.h"

#include <QStringList>

namespace talviren {

class LinkLabel;
class TextFader;

// The author's details the About window shows.
struct AboutTexts {
    QString profession = product::profession();
    QStringList qualifications = product::qualifications(); // the fading line's lines
    QString webAddress = product::webSite();
    QString emailAddress = product::emailAddress(); // opened as "mailto:" followed by it
    QString developedBy = product::developedBy();   // the first line, above the name
    QString authorName = product::authorName();
};

class AboutWindow : public ReferenceWindow {
    Q_OBJECT
public:
    explicit AboutWindow(const AboutTexts& texts = {}, QWidget* parent = nullptr);
    ~AboutWindow() override;

    // Made with the window, so that it runs from the window's creation.
    TextFader* qualificationsFader() const { return fader_; }
    // Made with the rest of the window's controls, on its first showing; null before.
    LinkLabel* webLink() const { return webLink_; }
    LinkLabel* emailLink() const { return emailLink_; }

protected:
    void buildContents() override;

private:
    LinkLabel* addLink(const char* name, const QRect& place, const QString& text,
                       const QString& url, Qt::Alignment vertical);

    AboutTexts texts_;
    TextFader* fader_ = nullptr;
    LinkLabel* webLink_ = nullptr;
    LinkLabel* emailLink_ = nullptr;
};

} // namespace talviren
