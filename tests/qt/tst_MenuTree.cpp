// The whole menu bar of the main window as the user meets it after start-up: every caption with
// its access key, shortcut, check mark, enabled and visible state, in order.

#include "editor/ui/MapEdMain.h"
#include "support/EditorWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

namespace tarnwick {
namespace {

// One line per item: indentation for submenus, the caption (unit items by their name, whose
// captions come from the game data), the shortcut in brackets, then the states that differ
// from a plain enabled item: checkable, checked, disabled, hidden.
void Describe(const QMenu* menu, int depth, std::ostringstream& out) {
    for (const QAction* action : menu->actions()) {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ');
        if (action->isSeparator()) {
            out << "-";
        } else {
            const std::string name = action->objectName().toStdString();
            const bool unit = name.rfind("unit", 0) == 0;
            out << (unit ? name : action->text().toStdString());
            if (!action->shortcut().isEmpty())
                out << " [" << action->shortcuts()[0].toString().toStdString() << "]";
            if (action->isChecked())
                out << " +checked";
            else if (action->isCheckable())
                out << " +checkable";
        }
        if (!action->isEnabled())
            out << " +disabled";
        if (!action->isVisible())
            out << " +hidden";
        out << "\n";
        if (action->menu() != nullptr)
            Describe(action->menu(), depth + 1, out);
    }
}

// The menus after start-up with a new map. A shortcut that is only shown (Find and Replace shows
// Ctrl+N, which File > New keeps) is part of the caption after a tab. The recent files wait
// hidden until there are some. The PlugIn's menu lists the two predefined entries (grey until a
// program is set for them) and the example plug-ins found beside the program. Beyond the classic
// menus: Edit > Redo, the zoom items of View and the desktop association in Options.
constexpr const char* kExpectedMenus = R"(&File
  &New... [Ctrl+N]
  New &Random Map...
  &Open... [Ctrl+O]
  &Save [Ctrl+S]
  Save &As...
  &Import...
  &Export Image...
  -
  &1 +disabled +hidden
  &2 +disabled +hidden
  &3 +disabled +hidden
  &4 +disabled +hidden
  &5 +disabled +hidden
  &6 +disabled +hidden
  &7 +disabled +hidden
  &8 +disabled +hidden
  &9 +disabled +hidden
  &0 +disabled +hidden
  - +disabled +hidden
  E&xit
&Edit
  &Undo [Ctrl+Z] +disabled
  R&edo [Ctrl+Y] +disabled
  -
  &Find and Replace...	Ctrl+N
  Decorate Terrain...
  Find Un&joined Terrain
  -
  Select &All Units [Ctrl+A]
  Cu&t selected Units [Ctrl+X] +disabled
  &Copy selected Units [Ctrl+C] +disabled
  &Paste selected Units [Ctrl+V] +checkable +disabled
  &Delete selected Units [Del] +disabled
  T&ransform copied Units +disabled
    &Flip (left-right)
    &Mirror (top-bottom)
    Rotate &90° (clockwise)
    Rotate &180°
    Rotate &270°
  -
  &Select Terrain +checkable
  Select A&ll Terrain [Ctrl+Shift+A]
  C&lear Terrain Selection +disabled
  C&opy Terrain [Ctrl+Shift+C] +disabled
  Pa&ste Terrain [Ctrl+Shift+V] +checkable +disabled
  Tra&nsform copied Terrain +disabled
    &Flip (left-right)
    &Mirror (top-bottom)
    Rotate &90° (clockwise)
    Rotate &180°
    Rotate &270°
  F&ill Terrain Selection with current Map Brush +disabled
  -
  Change &Heroes... +disabled
&View
  &Toolbar +checked
  &Status Bar +checked
  &Animate +disabled
  &Mini Map +checked
  Mini Map Si&ze
    &1 Standard Size +checked
    &2 Double Size +checkable
    &3 Triple Size +checkable
  Unit &Palette +checked
  -
  &Units
    &All [Ctrl+U]
    &None [Ctrl+Shift+U]
    -
    &Flying Units [Ctrl+F] +checked
    Non-F&lying Units [Ctrl+L] +checked
    &Buildings [Ctrl+B] +checked
  Mo&vement Grid [Ctrl+M] +checkable
  P&lacement Overlay +checkable
  -
  Zoom &In [Ctrl++]
  Zoom &Out [Ctrl+-]
  A&ctual Size [Ctrl+0] +disabled
  -
  &Refresh [Ctrl+R]
&Tools
  &Select +checked
  -
  &Map Brush
    &Light +checked
    &Dark +checkable +disabled
    -
    &Plain +checked
    &Filler +checkable
    Ra&ndom +checkable
    -
    &1 x 1 +checked
    &3 x 3 +checkable
    &5 x 5 +checkable
    -
    &Water +checkable
    &Dirt +checkable
    &Grass +checkable
    &Tree +checkable
    &Rock +checkable
    &Human Wall +checkable
    &Orc Wall +checkable
    &Custom... +checkable
    -
    Mo&vement Properties... +checkable
  S&ymmetry
    &None +checked
    &Left-Right +checkable
    &Top-Bottom +checkable
    &Four Ways +checkable
    &Rotate 180 +checkable
    Rotate &90 +checkable
  &Test Map [F5]
  -
  unit941 +checkable
  &Human Air
    unit401 +checkable
    unit421 +checkable
  H&uman Land
    unit21 +checkable
    unit01 +checkable
    unit81 +checkable
    unit61 +checkable
    unit41 +checkable
    unit141 +checkable
    unit101 +checkable
    -
    unit161 +checkable
    unit121 +checkable
    unit181 +checkable
  Hum&an Water
    unit261 +checkable
    unit281 +checkable
    unit301 +checkable
    unit321 +checkable
    unit381 +checkable
  Huma&n Buildings
    unit581 +checkable
    unit741 +checkable
    unit881 +checkable
    unit901 +checkable
    unit601 +checkable
    unit721 +checkable
    unit761 +checkable
    unit781 +checkable
    unit841 +checkable
    unit861 +checkable
    unit821 +checkable
    unit661 +checkable
    unit621 +checkable
    unit681 +checkable
    unit701 +checkable
    unit641 +checkable
    unit961 +checkable
    unit981 +checkable
    unit801 +checkable
  -
  unit951 +checkable +disabled
  &Orc Air +disabled
    unit411 +checkable
    unit431 +checkable
  O&rc Land +disabled
    unit31 +checkable
    unit11 +checkable
    unit91 +checkable
    unit71 +checkable
    unit51 +checkable
    unit151 +checkable
    unit111 +checkable
    -
    unit171 +checkable
    unit131 +checkable
    unit191 +checkable
  Or&c Water +disabled
    unit271 +checkable
    unit291 +checkable
    unit311 +checkable
    unit331 +checkable
    unit391 +checkable
  Orc &Buildings +disabled
    unit591 +checkable
    unit751 +checkable
    unit891 +checkable
    unit911 +checkable
    unit611 +checkable
    unit731 +checkable
    unit771 +checkable
    unit791 +checkable
    unit851 +checkable
    unit871 +checkable
    unit831 +checkable
    unit671 +checkable
    unit631 +checkable
    unit691 +checkable
    unit711 +checkable
    unit651 +checkable
    unit971 +checkable
    unit991 +checkable
    unit811 +checkable
  -
  unit921 +checkable
  unit931 +checkable
  unit571 +checkable
  unit1001 +checkable
  unit1011 +checkable
  unit1021 +checkable
  -
  NPC's
    unit551 +checkable
    unit561 +checkable
    unit531 +checkable
    unit491 +checkable
    unit511 +checkable
    unit521 +checkable
    unit501 +checkable
    unit201 +checkable
    unit211 +checkable
    unit221 +checkable
    unit231 +checkable
    unit241 +checkable
    unit251 +checkable
    unit441 +checkable
    unit461 +checkable
    unit471 +checkable
    unit351 +checkable
    -
    unit451 +checkable
    -
    Unused/Special Units
      *** WARNING: Click here first ***
      -
      unit341 +checkable
      unit361 +checkable
      unit371 +checkable
      unit481 +checkable
      unit541 +checkable
      -
      unit1031 +checkable
      unit1041 +checkable
      unit1051 +checkable
      unit1061 +checkable
      unit1071 +checkable
      unit1081 +checkable
      unit1091 +checkable
&Player
  Player &1 (Red) +checked
  Player &2 (Blue) +checkable
  Player &3 (Green) +checkable
  Player &4 (Violet) +checkable
  Player &5 (Orange) +checkable
  Player &6 (Black) +checkable
  Player &7 (White) +checkable
  Player &8 (Yellow) +checkable
  Neutral (&0) +checkable
  -
  &Map Properties...
  Map Si&ze...
  Map &Analysis...
  &Player Properties...
  &Starting Conditions...
  &Unit Properties...
  Up&grade Properties...
  &Restriction Properties...
Plu&gIn's
  &Configure...
  -
  War2Unit +disabled
  UDTAed +disabled
  Tarnwick Mirror
  Tarnwick Fair Start
&Options
  Adjust surrounding Terrain when editing +checked
  Adjust Edges when pasting/filling Terrain +checked
  Players may own Neutral Units +checkable
  Mark special units +checked
  -
  Allow placing units at illegal positions +checkable
  Allow even placing units on top of each other +checkable +disabled
  -
  Select another WarCraft2 directory...
  Associate PUDs with Tarnwick
  Test &Map...
  Unsaved Work Cannot Be Kept... +disabled +hidden
&Help
  &Contents [F1]
  &About...
Debug
  Double Buffered Scrolling +checkable +disabled +hidden
  256 color compatibility mode (SLOW!) +checkable
  -
  Show Map
    MTXM
    SQM
    REGM
    OILM
    VisMap
    -
    (Re)build REGM
  Map Stats
  For PlugIn Authors
    Basic PlugIn Interface Test
    Use a PlugIn...
)";

using MenuTreeTest = testing::TEditorWindowTest;

TEST_F(MenuTreeTest, EveryMenuItemAsTheUserFindsItAfterStartUp) {
    ASSERT_TRUE(form->Initialised());
    std::ostringstream tree;
    for (const QAction* top : form->menuBar()->actions()) {
        tree << top->text().toStdString() << (top->isVisible() ? "" : " +hidden") << "\n";
        Describe(top->menu(), 1, tree);
    }
    EXPECT_EQ(tree.str(), kExpectedMenus);
}

// The access key of a caption ('&' before it; "&&" is a plain ampersand), lower case, or 0.
char AccessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(text[i + 1].toLower().toLatin1());
        ++i;
    }
    return 0;
}

// Every menu's items that share an access key with an earlier item of the same menu.
void CollectSharedKeys(const QList<QAction*>& actions, std::vector<std::string>& shared) {
    std::map<char, std::string> seen;
    for (const QAction* action : actions) {
        if (action->menu() != nullptr)
            CollectSharedKeys(action->menu()->actions(), shared);
        const char key = AccessKey(action->text());
        if (key == 0 || !action->isVisible())
            continue;
        const auto [at, fresh] = seen.emplace(key, action->text().toStdString());
        if (!fresh)
            shared.push_back(at->second + " / " + action->text().toStdString());
    }
}

TEST_F(MenuTreeTest, AccessKeysAreUniqueWithinEveryMenu) {
    std::vector<std::string> shared;
    CollectSharedKeys(form->menuBar()->actions(), shared);
    // The classic captions give these pairs one key; pressing it moves between the two.
    const std::vector<std::string> classic = {"Select A&ll Terrain / C&lear Terrain Selection",
                                              "&Select Terrain / Pa&ste Terrain", "&Dark / &Dirt"};
    EXPECT_EQ(shared, classic);
}

} // namespace
} // namespace tarnwick
