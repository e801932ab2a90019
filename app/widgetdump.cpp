/*
 * Counts mouse presses and notes message boxes while the program runs, then writes them as JSON
 * lines with a description of the widgets still there at the end. dumpWidgetsOnQuit() installs a
 * Recorder as event filter on the application, so it sees events before their receivers do and
 * fills presses_ and boxes_. On aboutToQuit, write() puts out the boxes, the click backend, then
 * the windows with their widgets, and describe() joins in the press counts.
 */
#include "app/widgetdump.h"

#include "app/mainwindow.h"
#include "desktop/clickinjector.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace talviren {
namespace {

// The first match wins. A property the widget lacks reads as an empty string, so a plain panel
// gives an empty text; caption "Site" with url "u" gives "Site <u>".
QString textOf(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    // The program's own widgets name their text a caption, a link its address.
    const QString caption = widget->property("caption").toString();
    const QString url = widget->property("url").toString();
    return url.isEmpty() ? caption : caption + QStringLiteral(" <") + url + QLatin1Char('>');
}

class Recorder final : public QObject {
public:
    explicit Recorder(const QString& path, QObject* parent) : QObject(parent), path_(path) {}

    // Qt hands a press to the native window object too, which isWidgetType() leaves out. A press
    // that a widget ignores travels on to its parent and counts there as well. Box texts are
    // copied when shown, as the box may be gone by the time of writing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A press soon after another at the same place comes as a double click on Windows.
        if ((event->type() == QEvent::MouseButtonPress ||
             event->type() == QEvent::MouseButtonDblClick) &&
            watched->isWidgetType())
            ++presses_[watched];
        else if (event->type() == QEvent::Show)
            if (const auto* box = qobject_cast<const QMessageBox*>(watched))
                boxes_ << QJsonObject{{QStringLiteral("box"), box->windowTitle()},
                                      {QStringLiteral("text"), box->text()}};
        // False lets the event go on to its receiver; true would swallow it.
        return false;
    }

    void write() {
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return;
        // Compact form escapes line breaks inside texts, which keeps one object to a line.
        const auto line = [&file](const QJsonObject& object) {
            file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
            file.write("\n");
        };
        for (const QJsonObject& box : std::as_const(boxes_))
            line(box);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<MainWindow*>(window))
                line({{QStringLiteral("clicks"), main->clickInjector().backendName()}});
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            line(describe(window, window));
            // Its own widgets: the windows it owns are listed as windows of their own.
            for (const QWidget* widget : window->findChildren<QWidget*>())
                if (widget->window() == window)
                    line(describe(widget, window));
        }
    }

private:
    // A window's place is on the screen, a widget's is in its window: a field at (5, 3) in a panel
    // at (10, 20) is reported at (15, 23). A widget that was never pressed gives 0.
    QJsonObject describe(const QWidget* widget, const QWidget* window) const {
        const QRect place = widget == window
                                ? widget->geometry()
                                : QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
        return {{QStringLiteral("window"), window->objectName()},
                {QStringLiteral("name"), widget->objectName()},
                {QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className())},
                {QStringLiteral("accessible"), widget->accessibleName()},
                {QStringLiteral("x"), place.x()},
                {QStringLiteral("y"), place.y()},
                {QStringLiteral("width"), place.width()},
                {QStringLiteral("height"), place.height()},
                {QStringLiteral("visible"), widget->isVisible()},
                {QStringLiteral("text"), textOf(widget)},
                {QStringLiteral("presses"), presses_.value(widget)}};
    }

    QString path_;
    QList<QJsonObject> boxes_;
    // The keys serve as addresses only and are not dereferenced.
    QHash<const QObject*, int> presses_;
};

} // namespace

void dumpWidgetsOnQuit(QApplication& app) {
    const QStringList arguments = QApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--test-dump"));
    // With the switch as the last of two arguments, at is 1 and 1 + 1 >= 2, so nothing is
    // installed.
    if (at < 0 || at + 1 >= arguments.size())
        return;
    auto* recorder = new Recorder(arguments.at(at + 1), &app);
    app.installEventFilter(recorder);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, recorder,
                     [recorder] { recorder->write(); });
}

} // namespace talviren
