/*
 * Builds a modal two-button question box and reduces its outcome to a bool.
 */
#include "widgets/confirmation.h"

#include "desktop/centre.h"
#include "widgets/boxframe.h"

#include <QPushButton>

namespace talviren {

ConfirmationBox::ConfirmationBox(const QString& question, QWidget* parent)
    : QMessageBox(QMessageBox::Question, QStringLiteral("Confirmation"), question,
                  QMessageBox::NoButton, parent) {
    // Keeps Qt from reading markup in the question: "<b>" appears as those three characters.
    setTextFormat(Qt::PlainText);
    yes_ = addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    no_ = addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    setDefaultButton(static_cast<QPushButton*>(yes_));
    setEscapeButton(no_);
    frameBox(this);
}

void ConfirmationBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    // The base handler settles the box's size, so centring has to follow it.
    centreOnScreen(this);
}

bool confirm(const QString& question, QWidget* parent) {
    ConfirmationBox box(question, parent);
    box.exec();
    // Escape reports the escape button as clicked, so it compares unequal and gives false.
    return box.clickedButton() == box.yesButton();
}

} // namespace talviren
