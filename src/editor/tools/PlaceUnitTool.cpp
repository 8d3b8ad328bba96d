#include "editor/tools/PlaceUnitTool.h"

#include "editor/MapEditor.h"
#include "editor/SymmetricUnits.h"
#include "editor/UnitRoles.h"
#include "platform/Random.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <string>

namespace tarnwick {

namespace {

constexpr const char* kUnitLimitMessage = "Additional units cannot be placed because the map now "
                                          "contains the maximum allowable number of units.You may "
                                          "delete some units so that you can place them elsewhere.";

} // namespace

std::pair<int, int> TPlaceUnitTool::CellAt(int tileX, int tileY, int mapX, int mapY) const {
    const TCellParity parity = CellParityOf(editor_.Map(), type_);
    if (parity == TCellParity::Any)
        return {tileX, tileY};
    const int x = 2 * (mapX / 64), y = 2 * (mapY / 64);
    return parity == TCellParity::Odd ? std::pair(x + 1, y + 1) : std::pair(x, y);
}

void TPlaceUnitTool::ForgetStroke() {
    lastCell_.reset();
    lastType_ = -1;
}

void TPlaceUnitTool::LeftDown(const TToolPointer&) {
    ForgetStroke();
    editor_.Document().BeginMouseAction("Placing Unit(s)");
}

bool TPlaceUnitTool::RightDown(const TToolPointer&) {
    ForgetStroke();
    return true;
}

void TPlaceUnitTool::Move(const TToolPointer& pointer, bool dragging) {
    if (dragging)
        PlaceStep(pointer.TileX, pointer.TileY);
}

void TPlaceUnitTool::Up(TMouseButton, const TToolPointer&, bool, bool) {
    ForgetStroke();
}

// The frames of the unit at the pointer and at its images, and the first refusal among them.
void TPlaceUnitTool::Feedback(const TToolPointer& pointer, TToolFeedback& feedback) {
    const TMapData& map = editor_.Map();
    const auto [w, h] = map.UnitTileSize(type_);
    const std::vector<TUnitImagePlace> places =
        UnitImagePlaces(map, editor_.Symmetry, type_, pointer.TileX, pointer.TileY,
                        editor_.Units().CurrentPlayer());
    for (const TUnitImagePlace& place : places) {
        const TRect frame{place.X * kTileSize, place.Y * kTileSize,
                          (place.X + std::max(w, 1)) * kTileSize,
                          (place.Y + std::max(h, 1)) * kTileSize};
        if (place.Offset == 0)
            feedback.Frame = frame;
        else
            feedback.Images.push_back(frame);
    }
    const TImageRefusal refusal = CheckImagePlaces(map, editor_.Placement(), type_, places);
    feedback.Refusal = refusal.Refusal;
    feedback.RefusedCell = {refusal.X, refusal.Y};
}

// Places the unit at the cell and at its images: all of them or none.
void TPlaceUnitTool::PlaceStep(int tileX, int tileY) {
    TMapData& map = editor_.Map();
    const int player = editor_.Units().CurrentPlayer();
    const std::vector<TUnitImagePlace> places =
        UnitImagePlaces(map, editor_.Symmetry, type_, tileX, tileY, player);
    if (CheckImagePlaces(map, editor_.Placement(), type_, places).Refusal !=
        TPlacementRefusal::None)
        return;
    if (lastCell_ == std::make_pair(tileX, tileY) && lastType_ == type_)
        return;
    const int owner = PlacementOwner(player);
    if (!map.GfxSettled(type_)) {
        try {
            map.LoadGfxFromMaindat(map.MaindatFile(), type_);
        } catch (const std::exception& error) {
            ShowError(editor_.Dialogs(), error.what());
        }
    }
    // Start locations' images belong to the next players, the other units' to the owner.
    for (const TUnitImagePlace& place : places)
        if (!PlaceUnitAt(place.X, place.Y, IsStartLocation(type_) ? place.Owner : owner))
            break;
    FinishPlacement(tileX, tileY);
}

// The owner of a placed unit: the player, or neutral for neutral kinds unless the player may
// own them and says so.
int TPlaceUnitTool::PlacementOwner(int player) {
    TMapData& map = editor_.Map();
    if (!HasRole(type_, roleNeutralKind))
        return player;
    if (!editor_.Units().OwnNeutrals || player == kNeutralOwner)
        return kNeutralOwner;
    const std::string text = "Do you really want Player " + std::to_string(player + 1) +
                             " to own this " + map.UnitText(type_ + 1) +
                             " ?\r(press No to make it neutral)";
    return editor_.Dialogs().MessageDlg(text, TMsgDlgType::mtWarning, TMsgDlgButtons::mbYesNo) ==
                   TModalResult::mrYes
               ? player
               : kNeutralOwner;
}

// One unit of the tool's type at the cell for `owner`: a start location moves, an oil platform
// on an oil patch replaces it; false when the map is full.
bool TPlaceUnitTool::PlaceUnitAt(int tileX, int tileY, int owner) {
    TMapData& map = editor_.Map();
    if (IsStartLocation(type_)) {
        for (TPudUnit& unit : map.Units) {
            if (unit.type == type_ && unit.Player() == owner) {
                unit.x = static_cast<std::uint16_t>(tileX);
                unit.y = static_cast<std::uint16_t>(tileY);
                return true;
            }
        }
    }
    if (HasRole(type_, roleOilPlatform)) {
        for (TPudUnit& unit : map.Units) {
            if (unit.type == kOilPatch && unit.x == tileX && unit.y == tileY) {
                unit.type = static_cast<std::uint8_t>(type_);
                unit.owner = static_cast<std::uint8_t>((unit.owner & ~kOwnerPlayerBits) | owner);
                return true;
            }
        }
    }
    if (map.Units.size() >= kMaxUnits) {
        editor_.Dialogs().MessageDlg(kUnitLimitMessage, TMsgDlgType::mtWarning,
                                     TMsgDlgButtons::mbOK);
        return false;
    }
    std::uint16_t value = 1;
    if (HasRole(type_, roleOilPlatform) || type_ == kOilPatch)
        value = kOilValue;
    else if (type_ == kGoldMine)
        value = kGoldMineValue;
    TPudUnit unit{static_cast<std::uint16_t>(tileX), static_cast<std::uint16_t>(tileY),
                  static_cast<std::uint8_t>(type_), static_cast<std::uint8_t>(owner), value};
    if (type_ < kMobileUnitTypes)
        unit.owner = static_cast<std::uint8_t>(unit.owner | (TRandom::Below(8) << 4));
    map.Units.push_back(unit);
    return true;
}

// A drag places again only on a new cell.
void TPlaceUnitTool::FinishPlacement(int tileX, int tileY) {
    lastCell_ = {tileX, tileY};
    lastType_ = type_;
}

} // namespace tarnwick
