#pragma once
// TProposForm: the About window, with the author's credits.

#include "reference/referencewindow.h"

class TProposForm : public talviren::ReferenceWindow {
    Q_OBJECT
public:
    explicit TProposForm(QWidget* parent = nullptr);
    ~TProposForm() override;
};

extern TProposForm* ProposForm;
