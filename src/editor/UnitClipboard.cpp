/*
 * Copies the selected units into a clipboard that holds them relative to their top-left corner,
 * turns that copy in place, and pastes it back at an origin. Copy shifts every unit by the
 * smallest x and y and records the extent MaxX and MaxY, which Transform reflects within. Paste
 * expands each unit through PastedPieces into its symmetry images, counts which may stand, and
 * asks about refused and surplus units. Only then does it open the transaction that removes
 * replaced start locations and adds the pieces. Cut is Copy followed by the symmetric delete.
 */
#include "editor/UnitClipboard.h"

#include "editor/MapEditor.h"
#include "editor/PlacementRules.h"
#include "editor/SymmetricUnits.h"
#include "editor/TextFormat.h"
#include "editor/UnitCommands.h"
#include "editor/UnitRoles.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <array>

namespace tarnwick {

void TUnitClipboard::Copy() {
    TMapData& map = editor_.Map();
    std::vector<TPudUnit> copied;
    for (const TPudUnit& unit : map.Units)
        if (unit.Selected())
            copied.push_back(unit);
    // An empty selection leaves the previous clipboard contents untouched.
    if (copied.empty())
        return;
    int minX = copied[0].x, minY = copied[0].y;
    for (const TPudUnit& unit : copied) {
        minX = std::min<int>(minX, unit.x);
        minY = std::min<int>(minY, unit.y);
    }
    Units.clear();
    MaxX = MaxY = 0;
    // Each unit is shifted so the smallest x and y become 0 and is stored without its selected
    // bit. MaxX and MaxY end as the last tile covered: units at (10,4) and (12,6), the second 2 by
    // 2 tiles, become (0,0) and (2,2), with MaxX and MaxY 3.
    for (TPudUnit unit : copied) {
        unit.owner &= static_cast<std::uint8_t>(~kOwnerSelectedBit);
        unit.x = static_cast<std::uint16_t>(unit.x - minX);
        unit.y = static_cast<std::uint16_t>(unit.y - minY);
        const auto [w, h] = map.UnitTileSize(unit.type);
        MaxX = std::max(MaxX, unit.x + w - 1);
        MaxY = std::max(MaxY, unit.y + h - 1);
        Units.push_back(unit);
    }
    editor_.View().MenusChanged();
}

// Under a symmetry the counterparts go with the units cut, as with Delete.
void TUnitClipboard::Cut() {
    // Copying first puts the selection in the clipboard before the delete removes it.
    Copy();
    editor_.Units().DeleteSelectedAndCounterparts();
}

void TUnitClipboard::Transform(TClipboardTransform transform) {
    TMapData& map = editor_.Map();
    // flip reflects within the 0..MaxX extent and keeps the unit's own width inside it: with MaxX
    // 5, a 2-wide unit at x 1 (tiles 1-2) moves to x 3 (tiles 3-4).
    auto flip = [&](TPudUnit& u) {
        const int w = map.UnitTileSize(u.type).first;
        u.x = static_cast<std::uint16_t>(MaxX - u.x - w + 1);
    };
    auto mirror = [&](TPudUnit& u) {
        const int h = map.UnitTileSize(u.type).second;
        u.y = static_cast<std::uint16_t>(MaxY - u.y - h + 1);
    };
    auto rotate = [&](TPudUnit& u) {
        const int w = map.UnitTileSize(u.type).first;
        // x is saved because u.x is overwritten before u.y takes the old column.
        const int x = u.x;
        u.x = static_cast<std::uint16_t>(MaxY - u.y - w + 1);
        u.y = static_cast<std::uint16_t>(x);
    };
    for (TPudUnit& unit : Units) {
        switch (transform) {
        case TClipboardTransform::Flip:
            flip(unit);
            break;
        case TClipboardTransform::Mirror:
            mirror(unit);
            break;
        case TClipboardTransform::Rotate90:
            rotate(unit);
            break;
        case TClipboardTransform::Rotate180:
            flip(unit);
            mirror(unit);
            break;
        case TClipboardTransform::Rotate270:
            flip(unit);
            mirror(unit);
            rotate(unit);
            break;
        }
    }
    // A quarter turn trades width and height. The extent is swapped only after every unit has
    // moved, because each lambda reads the old MaxX and MaxY.
    if (transform == TClipboardTransform::Rotate90 || transform == TClipboardTransform::Rotate270)
        std::swap(MaxX, MaxY);
    editor_.View().InvalidateMap({});
}

std::vector<TUnitClipboard::TPiece> TUnitClipboard::PastedPieces(int originX, int originY) const {
    const TMapData& map = editor_.Map();
    std::vector<TPiece> pieces;
    for (const TPudUnit& unit : Units) {
        for (const TUnitImagePlace& place :
             UnitImagePlaces(map, editor_.Symmetry, unit.type, unit.x + originX, unit.y + originY,
                             unit.Player())) {
            TPiece piece{unit, place.X, place.Y};
            // A unit's own place, with offset 0, is copied as it is. An image of a start location
            // goes to the image's player, keeping the owner byte's upper four bits, and takes that
            // player's race variant.
            if (IsStartLocation(unit.type) && place.Offset != 0) {
                piece.Unit.owner = static_cast<std::uint8_t>((unit.owner & 0xF0) | place.Owner);
                piece.Unit.type = static_cast<std::uint8_t>(
                    TypeForRace(unit.type, map.SIDE[static_cast<std::size_t>(place.Owner & 15)]));
            }
            pieces.push_back(piece);
        }
    }
    return pieces;
}

void TUnitClipboard::Paste(int originX, int originY) {
    TMapData& map = editor_.Map();
    const std::vector<TPiece> pieces = PastedPieces(originX, originY);
    // hasStart marks the players who already have a start location, so that a pasted one for such
    // a player counts as replacing it.
    std::array<bool, 16> hasStart{};
    for (const TPudUnit& unit : map.Units)
        if (IsStartLocation(unit.type))
            hasStart[static_cast<std::size_t>(unit.Player())] = true;
    int valid = 0, invalid = 0, replaced = 0;
    std::uint16_t replacedOwners = 0;
    TPlacementRefusal firstRefusal = TPlacementRefusal::None;
    for (const auto& [unit, x, y] : pieces) {
        const TPlacementRefusal refusal =
            CheckUnitPosition(map, editor_.Placement(), unit.type, x, y, nullptr, unit.Player());
        if (refusal != TPlacementRefusal::None) {
            ++invalid;
            if (firstRefusal == TPlacementRefusal::None)
                firstRefusal = refusal;
            continue;
        }
        ++valid;
        // Each such player is counted once in replaced, however many of its start locations are
        // pasted.
        if (IsStartLocation(unit.type) && hasStart[static_cast<std::size_t>(unit.Player())] &&
            !(replacedOwners & (1u << unit.Player()))) {
            replacedOwners = static_cast<std::uint16_t>(replacedOwners | (1u << unit.Player()));
            ++replaced;
        }
    }
    if (valid == 0) {
        // As a refused placement says it: why the units may not stand there.
        if (firstRefusal != TPlacementRefusal::None)
            editor_.View().Notice(std::string("Paste refused: ") + RefusalText(firstRefusal));
        return;
    }
    if (invalid > 0 &&
        editor_.Dialogs().MessageDlg(
            Format("%d Units are at an invalid location. Paste the others only ?", invalid),
            TMsgDlgType::mtWarning, TMsgDlgButtons::mbYesCancel) != TModalResult::mrYes)
        return;
    // limit caps how many pieces are added. remaining is the unit count left after the replaced
    // start locations go, so when remaining plus valid passes kMaxUnits, only the first kMaxUnits
    // - remaining standing pieces are pasted, in piece order.
    int limit = valid;
    const int remaining = static_cast<int>(map.Units.size()) - replaced;
    if (remaining + valid > kMaxUnits) {
        const std::string text = Format("Pasting %d Units exceeds the number of maximum allowable "
                                        "Units per Map.\rPaste the first %d Units only ?",
                                        valid, kMaxUnits - remaining);
        if (editor_.Dialogs().MessageDlg(text, TMsgDlgType::mtWarning,
                                         TMsgDlgButtons::mbYesCancel) != TModalResult::mrYes)
            return;
        limit = kMaxUnits - remaining;
    }
    // The transaction opens only after every question is answered, so a Cancel leaves the map
    // untouched.
    TTransaction step(editor_.Document(), "Pasting Units");
    // The start locations being replaced become the only selected units, so DeleteSelected removes
    // just them.
    if (replacedOwners != 0) {
        for (TPudUnit& unit : map.Units) {
            const bool replace =
                IsStartLocation(unit.type) && (replacedOwners & (1u << unit.Player()));
            unit.owner = static_cast<std::uint8_t>(replace ? unit.owner | kOwnerSelectedBit
                                                           : unit.owner & ~kOwnerSelectedBit);
        }
        editor_.Units().DeleteSelected();
    }
    editor_.Units().DeselectAll();
    std::vector<int> types;
    types.reserve(pieces.size());
    for (const TPiece& piece : pieces)
        types.push_back(piece.Unit.type);
    map.PrepareTypePictures(types); // the pictures every pasted unit is drawn with
    for (const auto& [unit, x, y] : pieces) {
        if (limit == 0)
            break;
        // Pieces that may not stand are skipped without using up limit. The rest are added
        // selected after DeselectAll, so the pasted units end up as the whole selection.
        if (!editor_.UnitMayStand(unit.type, x, y, nullptr, unit.Player()))
            continue;
        TPudUnit pasted = unit;
        pasted.x = static_cast<std::uint16_t>(x);
        pasted.y = static_cast<std::uint16_t>(y);
        pasted.owner |= kOwnerSelectedBit;
        map.Units.push_back(pasted);
        --limit;
    }
}

} // namespace tarnwick
