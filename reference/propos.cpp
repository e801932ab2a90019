#include "reference/propos.h"

TProposForm* ProposForm = nullptr;

TProposForm::TProposForm(QWidget* parent)
    : ReferenceWindow(QStringLiteral(" A propos"), QSize(401, 236), parent) {
    setObjectName(QStringLiteral("ProposForm"));
}

TProposForm::~TProposForm() {
    if (ProposForm == this)
        ProposForm = nullptr;
}
