/*
 * Sets up a reference window of 722 by 490 and clears FormuleForm when that window dies.
 */
#include "reference/formules.h"

TFormuleForm* FormuleForm = nullptr;

TFormuleForm::TFormuleForm(QWidget* parent)
    : ReferenceWindow(QStringLiteral("FormuleForm"), QSize(722, 490), parent) {
    setObjectName(QStringLiteral("FormuleForm"));
}

TFormuleForm::~TFormuleForm() {
    if (FormuleForm == this)
        FormuleForm = nullptr;
}
