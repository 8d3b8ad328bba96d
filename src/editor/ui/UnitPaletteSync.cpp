// The unit palette beside the map, kept in step with the Tools menu's unit items: the same
// units in the same groups, the same rules for race and players, the same choosing.

#include "editor/ui/MapEdMain.h"

#include "editor/MapRenderer.h"
#include "editor/ui/MainWindowParts.h"
#include "editor/ui/MapView.h"
#include "editor/ui/UnitPalette.h"
#include "editor/UnitRoles.h"
#include "scenario/MapData.h"

#include <QAction>
#include <QMenu>

#include <array>

namespace tarnwick {

namespace {

constexpr std::array<const char*, 3> kRaceNames = {"Human", "Orc", "Neutral"};
constexpr const char* kStartLocationsGroup = "Start Locations";
constexpr const char* kNeutralGroup = "Neutral";

QString WithoutAccessKey(QString caption) {
    return caption.remove('&');
}

const QMenu* MenuOf(const QAction* item) {
    for (QObject* owner : item->associatedObjects())
        if (const auto* menu = qobject_cast<const QMenu*>(owner))
            return menu;
    return nullptr;
}

// The group of an item: its submenu, or for items directly in the Tools menu what they are.
QString GroupOf(const QAction* item, const QMenu* tools) {
    const QMenu* menu = MenuOf(item);
    if (menu != nullptr && menu != tools)
        return WithoutAccessKey(menu->title());
    return IsStartLocation(item->data().toInt()) ? kStartLocationsGroup : kNeutralGroup;
}

QImage PictureOf(TMapRenderer& renderer, const TMapData& map, int type, int owner) {
    TRgbImage pixels;
    renderer.UnitPortrait(map, type, owner, pixels);
    if (pixels.Width == 0)
        return {};
    // Transparent pixels are 0, so the picture is the pixels with their alpha as they stand.
    return QImage(reinterpret_cast<const uchar*>(pixels.Pixels.data()), pixels.Width, pixels.Height,
                  pixels.Width * 4, QImage::Format_ARGB32)
        .copy();
}

} // namespace

void TMapEdForm::BuildUnitPalette() {
    palette_ = new TUnitPaletteForm(this);
    addDockWidget(Qt::LeftDockWidgetArea, palette_); // the minimap stands at the right
    palette_->UnitChosen = [this](int type) { UnitPaletteUnitChosen(type); };
    palette_->ActiveHidden = [this] { Action("Select1")->trigger(); };
    palette_->WindowKey = [this](int key) { return PlayerKey(key); };
    palette_->Closed = [this] { Action("UnitPalette1")->setChecked(false); };
}

// Why the menu does not offer an item to the current player (empty when it does).
QString TMapEdForm::UnitItemRefusal(const QAction* item) const {
    const QMenu* menu = MenuOf(item);
    if (item->isEnabled() && (menu == nullptr || menu->isEnabled()))
        return {};
    const bool human = item == humanStart_ ||
                       std::find(humanMenus_.begin(), humanMenus_.end(), menu) != humanMenus_.end();
    const int player = editor_->Units().CurrentPlayer();
    const int race = map_->SIDE[static_cast<std::size_t>(player)];
    const QAction* playerItem = playerItems_[static_cast<std::size_t>(player)];
    return QString("For %1 players; %2 is %3")
        .arg(kRaceNames[human ? 0 : 1],
             WithoutAccessKey(playerItem != nullptr ? playerItem->text() : QString()),
             race >= 0 && race < 3 ? kRaceNames[static_cast<std::size_t>(race)] : "of no race");
}

std::vector<TPaletteUnit> TMapEdForm::PaletteUnits() {
    const QMenu* tools = humanStart_ != nullptr ? MenuOf(humanStart_) : nullptr;
    std::vector<int> types;
    for (const QAction* item : unitItems_)
        types.push_back(item->data().toInt());
    map_->PrepareTypePictures(types);
    const int owner = editor_->Units().CurrentPlayer();
    std::vector<TPaletteUnit> units;
    for (const QAction* item : unitItems_) {
        TPaletteUnit unit;
        unit.Type = item->data().toInt();
        unit.Group = GroupOf(item, tools);
        unit.Name = item->text();
        const int from = UpgradedFrom(unit.Type);
        for (const QAction* other : unitItems_)
            if (from >= 0 && other->data().toInt() == from)
                unit.Also = other->text();
        unit.Picture = PictureOf(view_->Renderer(), *map_, unit.Type, owner);
        unit.Reason = UnitItemRefusal(item);
        unit.Usable = unit.Reason.isEmpty();
        units.push_back(std::move(unit));
    }
    return units;
}

void TMapEdForm::UpdateUnitPalette() {
    if (palette_ == nullptr || !editor_ || palette_->isHidden())
        return;
    const std::string key = std::to_string(captionsVersion_) + "/" +
                            std::to_string(editor_->Units().CurrentPlayer()) + "/" +
                            std::to_string(map_->Era());
    if (key != paletteFilledFor_) {
        paletteFilledFor_ = key;
        palette_->SetUnits(PaletteUnits());
        if (paletteWidthPending_) { // its first width shows every name whole
            paletteWidthPending_ = false;
            const int wanted = palette_->NamesWidth();
            const int grow = wanted - palette_->width(); // the map keeps its room
            if (grow > 0 && !isMaximized())
                resize(std::max(width(), std::min(width() + grow, ScreenSize().width())), height());
            resizeDocks({palette_}, {wanted}, Qt::Horizontal);
        }
    } else {
        for (const QAction* item : unitItems_) {
            const QString reason = UnitItemRefusal(item);
            palette_->SetUsable(item->data().toInt(), reason.isEmpty(), reason);
        }
    }
    const bool placing = editor_->Tools().Tool() == etPlaceUnit;
    palette_->SetActive(placing ? std::optional<int>(editor_->Tools().CurrentUnitType())
                                : std::nullopt);
}

// A unit chosen in the palette is chosen as its menu item chooses it; the keys go back to the
// map, to place it and choose its player.
void TMapEdForm::UnitPaletteUnitChosen(int type) {
    for (QAction* item : unitItems_)
        if (item->data().toInt() == type) {
            item->trigger();
            view_->setFocus();
            return;
        }
}

} // namespace tarnwick
