#pragma once
// TFormuleForm: the formula card, a fixed reference of the formulas and the units.

#include "reference/referencewindow.h"

class TFormuleForm : public talviren::ReferenceWindow {
    Q_OBJECT
public:
    explicit TFormuleForm(QWidget* parent = nullptr);
    ~TFormuleForm() override;
};

extern TFormuleForm* FormuleForm;
