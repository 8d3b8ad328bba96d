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
    // Start locations' images belong to the next players, the other units' to the owner. The
    // map takes all of them or none: a symmetric map stays symmetric at the unit limit too.
    // An image's start location is of its player's race.
    const auto ownerAt = [&](const TUnitImagePlace& place) {
        return IsStartLocation(type_) ? place.Owner : owner;
    };
    const auto typeAt = [&](const TUnitImagePlace& place) {
        return IsStartLocation(type_)
                   ? TypeForRace(type_, map.SIDE[static_cast<std::size_t>(ownerAt(place) & 15)])
                   : type_;
    };
    const auto added = std::count_if(places.begin(), places.end(), [&](const TUnitImagePlace& p) {
        return FindReplaced(typeAt(p), p.X, p.Y, ownerAt(p)) == nullptr;
    });
    if (map.Units.size() + static_cast<std::size_t>(added) > kMaxUnits) {
        editor_.Dialogs().MessageDlg(kUnitLimitMessage, TMsgDlgType::mtWarning,
                                     TMsgDlgButtons::mbOK);
        FinishPlacement(tileX, tileY); // said once for the cell
        return;
    }
    for (const TUnitImagePlace& place : places)
        PlaceUnitAt(typeAt(place), place.X, place.Y, ownerAt(place));
    FinishPlacement(tileX, tileY);
}

// The unit a placement at the cell for `owner` changes instead of adding one: the owner's start
// location, which moves, or the oil patch an oil platform is built on.
TPudUnit* TPlaceUnitTool::FindReplaced(int type, int tileX, int tileY, int owner) {
    TMapData& map = editor_.Map();
    for (TPudUnit& unit : map.Units) {
        // A player's start location is found by its role: of either race.
        if (IsStartLocation(type) && IsStartLocation(unit.type) && unit.Player() == owner)
            return &unit;
        if (HasRole(type, roleOilPlatform) && unit.type == kOilPatch && unit.x == tileX &&
            unit.y == tileY)
            return &unit;
    }
    return nullptr;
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

// One unit of `type` at the cell for `owner`: a start location moves, an oil platform on an oil
// patch replaces it; the caller has made sure the map has room.
void TPlaceUnitTool::PlaceUnitAt(int type, int tileX, int tileY, int owner) {
    TMapData& map = editor_.Map();
    if (TPudUnit* unit = FindReplaced(type, tileX, tileY, owner)) {
        if (IsStartLocation(type)) {
            unit->x = static_cast<std::uint16_t>(tileX);
            unit->y = static_cast<std::uint16_t>(tileY);
        } else {
            unit->type = static_cast<std::uint8_t>(type);
            unit->owner = static_cast<std::uint8_t>((unit->owner & ~kOwnerPlayerBits) | owner);
        }
        return;
    }
    std::uint16_t value = 1;
    if (HasRole(type, roleOilPlatform) || type == kOilPatch)
        value = kOilValue;
    else if (type == kGoldMine)
        value = kGoldMineValue;
    TPudUnit unit{static_cast<std::uint16_t>(tileX), static_cast<std::uint16_t>(tileY),
                  static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(owner), value};
    if (type < kMobileUnitTypes)
        unit.owner = static_cast<std::uint8_t>(unit.owner | (TRandom::Below(8) << 4));
    map.Units.push_back(unit);
}

// A drag places again only on a new cell.
void TPlaceUnitTool::FinishPlacement(int tileX, int tileY) {
    lastCell_ = {tileX, tileY};
    lastType_ = type_;
}

} // namespace tarnwick
