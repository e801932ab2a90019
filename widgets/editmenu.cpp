/*
 * Looks up the actions of Qt's line-edit menu by object name and swaps one for another.
 * createEditMenu() fills in names that are empty, and the other two functions depend on those
 * names, so a menu should come from it before they are used.
 */
#include "widgets/editmenu.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace talviren {
namespace {

struct QtAction {
    QLatin1StringView name;
    const char* text; // Qt's source text, context "QLineEdit"
};

// The texts serve as translation keys, so they must match Qt's source letter for letter, "&"
// included.
constexpr QtAction kQtActions[] = {
    {QLatin1StringView("edit-undo"), "&Undo"},       {QLatin1StringView("edit-redo"), "&Redo"},
    {QLatin1StringView("edit-cut"), "Cu&t"},         {QLatin1StringView("edit-copy"), "&Copy"},
    {QLatin1StringView("edit-paste"), "&Paste"},     {QLatin1StringView("edit-delete"), "Delete"},
    {QLatin1StringView("select-all"), "Select All"},
};

// Qt's text of an action, with or without the shortcut it appends after a tab.
bool showsText(const QAction* action, const QString& text) {
    // "&Copy" matches "&Copy\tCtrl+C"; requiring the tab keeps out a longer text that merely
    // starts the same way.
    return action->text() == text || action->text().startsWith(text + u'\t');
}

} // namespace

QMenu* createEditMenu(QLineEdit* edit) {
    QMenu* menu = edit->createStandardContextMenu();
    if (!menu)
        return nullptr;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        // A name already present is kept, and an action matching no known text stays unnamed.
        if (action->isSeparator() || !action->objectName().isEmpty())
            continue;
        for (const QtAction& known : kQtActions)
            if (showsText(action, QLineEdit::tr(known.text)))
                action->setObjectName(known.name);
    }
    return menu;
}

QAction* editMenuAction(const QMenu* menu, QLatin1StringView name) {
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions)
        if (action->objectName() == name)
            return action;
    return nullptr;
}

QAction* replaceEditMenuAction(QMenu* menu, QLatin1StringView name, std::function<void()> edit,
                               std::optional<bool> enabled) {
    QAction* qt = editMenuAction(menu, name);
    if (!qt)
        return nullptr;
    auto* replacement = new QAction(qt->icon(), qt->text(), menu);
    replacement->setShortcut(qt->shortcut());
    replacement->setObjectName(qt->objectName());
    // The old state is read once, here; that action is deleted below.
    replacement->setEnabled(enabled.value_or(qt->isEnabled()));
    // With menu as the context object, the connection ends when the menu is destroyed.
    QObject::connect(replacement, &QAction::triggered, menu, std::move(edit));
    // The old action marks the place, so it must still be in the menu here; deleting it afterwards
    // removes it.
    menu->insertAction(qt, replacement);
    delete qt;
    return replacement;
}

} // namespace talviren
