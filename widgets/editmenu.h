#pragma once
// Qt's own edit menu of a line edit (QLineEdit::createStandardContextMenu(): its texts in
// the user's language, its places and states), with its actions known by the object names
// Qt gives them: "edit-undo", "edit-redo", "edit-cut", "edit-copy", "edit-paste",
// "edit-delete" and "select-all". Qt 6.4 gives them none; there the menu names them from
// Qt's own texts, the one place that reads them.

#include <QLatin1StringView>

#include <functional>
#include <optional>

class QAction;
class QLineEdit;
class QMenu;

namespace talviren {

// The edit menu of edit, owned by edit; the caller shows it.
QMenu* createEditMenu(QLineEdit* edit);

// The action of menu with that object name, or nullptr.
QAction* editMenuAction(const QMenu* menu, QLatin1StringView name);

// Puts in place of menu's action of that name one of the same text, icon, shortcut, name and
// place that runs edit; enabled as given, or as Qt's was. Returns it (nullptr, and nothing
// done, when the menu has no such action).
QAction* replaceEditMenuAction(QMenu* menu, QLatin1StringView name, std::function<void()> edit,
                               std::optional<bool> enabled = std::nullopt);

} // namespace talviren
