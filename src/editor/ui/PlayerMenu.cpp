// The Player menu and the digit keys: one path for choosing the current player.

#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapEdMain.h"

#include <QAction>
#include <QMenu>

namespace tarnwick {

void TMapEdForm::PlayerMenuItemClick() {
    if (editor_)
        ChoosePlayer(qobject_cast<QAction*>(sender())->data().toInt());
}

// The Player menu and the digit keys.
void TMapEdForm::ChoosePlayer(int player) {
    editor_->Units().ChoosePlayer(player);
    UpdateMenus(); // the race menus follow the new player before the unit tool is judged
    // The unit tool follows the player's race when its item exists and is usable.
    if (editor_->Tools().Tool() == etPlaceUnit) {
        QAction* item = Action(QString("unit%11").arg(editor_->Tools().CurrentUnitType()));
        bool usable = item != nullptr && item->isEnabled();
        for (QMenu* m : humanMenus_)
            if (item && item->parent() == m && !m->isEnabled())
                usable = false;
        for (QMenu* m : orcMenus_)
            if (item && item->parent() == m && !m->isEnabled())
                usable = false;
        if (!usable)
            editor_->Tools().ChooseSelectTool();
    }
    UpdateMenus();
}

} // namespace tarnwick
