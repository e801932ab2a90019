#pragma once
// The platform's confirmation box: caption "Confirmation", the question-mark icon, the
// question, and the buttons "&Oui" (default, Enter) and "&Non" (cancel, Escape; closing
// the box counts as "&Non"). The box is centred on the screen, and framed as a dialog, with
// one close button (widgets/boxframe.h).

#include <QMessageBox>

namespace talviren {

class ConfirmationBox : public QMessageBox {
    Q_OBJECT
public:
    ConfirmationBox(const QString& question, QWidget* parent = nullptr);

    QAbstractButton* yesButton() const { return yes_; }
    QAbstractButton* noButton() const { return no_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QAbstractButton* yes_;
    QAbstractButton* no_;
};

// Asks the question modally; true only for "&Oui".
bool confirm(const QString& question, QWidget* parent = nullptr);

} // namespace talviren
