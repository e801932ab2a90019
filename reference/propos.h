#pragma once
// TProposForm: the About window, with the author's credits: who developed the program, the
// author's profession, a fading line that cycles through the author's qualifications for
// the life of the program (from the window's creation, shown or not), and two links, to
// the author's web site and e-mail address. The author's details are handed in (AboutTexts)
// by the one place that holds them.

#include "reference/referencewindow.h"

#include <QStringList>

namespace talviren {
class LinkLabel;
class TextFader;
} // namespace talviren

// The author's details the About window shows.
struct AboutTexts {
    QString profession;
    QStringList qualifications; // the fading line's nine lines, in order
    QString webAddress;
    QString emailAddress; // opened as "mailto:" followed by it
};

class TProposForm : public talviren::ReferenceWindow {
    Q_OBJECT
public:
    explicit TProposForm(const AboutTexts& texts = {}, QWidget* parent = nullptr);
    ~TProposForm() override;

    // Made with the window, so that it runs from the window's creation.
    talviren::TextFader* TextFader1 = nullptr;
    // Made with the rest of the window's controls, on its first showing.
    talviren::LinkLabel* AsUrlLabel3 = nullptr; // web address
    talviren::LinkLabel* AsUrlLabel2 = nullptr; // e-mail address

protected:
    void buildContents() override;

private:
    talviren::LinkLabel* addLink(const char* name, const QRect& place, const QString& text,
                                 const QString& url, Qt::Alignment vertical);

    AboutTexts texts_;
};

extern TProposForm* ProposForm;
