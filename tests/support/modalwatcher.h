#pragma once
// Answers modal boxes in tests: polls QApplication::activeModalWidget() every 50 ms, records
// what each box showed, and answers it with the given action. Assertions belong after the
// exec() that opened the box has returned.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    QPoint centre;
};

class ModalWatcher : public QObject {
public:
    // How to answer a box: gets the box, does something that closes it.
    using Answer = std::function<void(QWidget*)>;

    explicit ModalWatcher(Answer answer) : answer_(std::move(answer)) {
        connect(&timer_, &QTimer::timeout, this, &ModalWatcher::poll);
        timer_.start(50);
    }

    static Answer pressKey(Qt::Key key) {
        return [key](QWidget* w) { QTest::keyClick(w, key); };
    }
    static Answer clickButton(const QString& text) {
        return [text](QWidget* w) {
            for (auto* b : w->findChildren<QAbstractButton*>())
                if (b->text() == text) {
                    b->click();
                    return;
                }
        };
    }
    static Answer closeBox() {
        return [](QWidget* w) { w->close(); };
    }

    QList<SeenBox> seen;

private:
    void poll() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == last_)
            return;
        last_ = w;
        SeenBox s;
        s.title = w->windowTitle();
        s.centre = w->frameGeometry().center();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            s.text = box->text();
            s.icon = box->icon();
            for (auto* b : box->buttons())
                s.buttons << b->text();
            if (box->defaultButton())
                s.defaultButton = box->defaultButton()->text();
            if (box->escapeButton())
                s.escapeButton = box->escapeButton()->text();
        }
        seen << s;
        answer_(w);
    }

    Answer answer_;
    QTimer timer_;
    QPointer<QWidget> last_;
};
