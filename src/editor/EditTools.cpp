#include "editor/EditTools.h"

#include "editor/MapEditor.h"
#include "editor/SymmetricUnits.h"
#include "editor/TextFormat.h"
#include "editor/UnitRoles.h"
#include "platform/Random.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace tarnwick {

namespace {

constexpr const char* kUnitLimitMessage = "Additional units cannot be placed because the map now "
                                          "contains the maximum allowable number of units.You may "
                                          "delete some units so that you can place them elsewhere.";

bool Meets(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

} // namespace

void TEditTools::SetTool(TEditTool tool) {
    TEditorView& view = editor_.View();
    ClearFeedback();
    tool_ = tool;
    view.MenusChanged();
}

// Takes the pointer frame, the rubber band and the paste previews off the map.
void TEditTools::ClearFeedback() {
    TMapData& map = editor_.Map();
    TEditorView& view = editor_.View();
    if (pointerFrame_)
        InvalidateFrame(*pointerFrame_);
    for (const TRect& frame : imageFrames_)
        InvalidateFrame(frame);
    const bool preview = rubberBand_ || PasteOrigin() || editor_.Terrain().Outline();
    pointerFrame_.reset();
    imageFrames_.clear();
    pointerRefusal_ = TPlacementRefusal::None;
    rubberBand_.reset();
    pasteOrigin_ = {map.Width(), map.Height()}; // no preview until the pointer comes back
    editor_.Terrain().ClearOutline();
    if (preview)
        view.InvalidateMap({});
}

void TEditTools::MouseLeave() {
    TEditorView& view = editor_.View();
    if (leftDown_ || rightDown_)
        return; // a drag keeps its feedback; the view still has the mouse
    ClearFeedback();
    pointerTile_ = {-1, -1};
    view.PointerTileChanged("");
}

void TEditTools::ChooseSelectTool() {
    brush_.Dark = false;
    SetTool(etSelectUnits);
}

void TEditTools::ChooseSelectTerrainTool() {
    SetTool(etSelectTerrain);
}

bool TEditTools::FillerAvailable() const {
    const TMapData& map = editor_.Map();
    // A non-empty slot after the first empty one of the brush's group.
    const auto group = static_cast<std::uint16_t>(brush_.Tile >> 4);
    bool gap = false;
    for (int slot = 0; slot < 16; ++slot) {
        const bool used =
            map.Terrain().Megatile(static_cast<std::uint16_t>(group * 16 + slot)) != 0;
        if (!used)
            gap = true;
        else if (gap)
            return true;
    }
    return false;
}

void TEditTools::ChooseTerrain(std::uint16_t brushValue) {
    editor_.Units().DeselectAll();
    brush_.Tile = brushValue;
    brush_.CustomBrush = false;
    // Dark exists for water, dirt and grass only.
    if (brushValue >= 0x60)
        brush_.Dark = false;
    if (!FillerAvailable())
        brush_.Variant = TBrushVariant::Plain;
    SetTool(etTerrain);
}

void TEditTools::ChooseCustomTile(std::uint16_t tile) {
    editor_.Units().DeselectAll();
    brush_.Tile = tile;
    brush_.CustomBrush = true;
    brush_.Dark = false;
    // A picked tile keeps its variant; Filler and Random make no sense for it.
    brush_.Variant = TBrushVariant::Plain;
    SetTool(etTerrain);
}

void TEditTools::ChooseMovementTool() {
    editor_.Units().DeselectAll();
    SetTool(etMovement);
}

void TEditTools::ChooseUnit(int type) {
    editor_.Units().DeselectAll();
    unitType_ = type;
    SetTool(etPlaceUnit);
}

void TEditTools::ChoosePasteUnitsTool() {
    TMapData& map = editor_.Map();
    SetTool(etPasteUnits);
    pasteOrigin_ = {map.Width(), map.Height()}; // no preview until the pointer moves
    pasteAnchor_ = 1;
    MouseMove(lastMouse_.first, lastMouse_.second, false, false);
}

void TEditTools::ChoosePasteTerrainTool() {
    if (editor_.Terrain().Clipboard() == nullptr)
        return;
    editor_.Terrain().ResetAnchor();
    SetTool(etPasteTerrain);
    MouseMove(lastMouse_.first, lastMouse_.second, false, false);
}

std::pair<int, int> TEditTools::TileAt(int x, int y) const {
    TEditorView& view = editor_.View();
    // Division toward zero: a point just left of or above the map still gives tile 0.
    return {(x + view.ScrollX()) / kTileSize, (y + view.ScrollY()) / kTileSize};
}

void TEditTools::ShowPointerTile(int x, int y) {
    const auto [tileX, tileY] = TileAt(x, y);
    editor_.View().PointerTileChanged(InsideMap(tileX, tileY) ? Format("%d,%d", tileX, tileY)
                                                              : std::string());
}

bool TEditTools::InsideMap(int tileX, int tileY) const {
    const TMapData& map = editor_.Map();
    return tileX >= 0 && tileY >= 0 && tileX < map.Width() && tileY < map.Height();
}

std::pair<int, int> TEditTools::SnappedTile(int tileX, int tileY, int mapX, int mapY) const {
    const TCellParity parity = CellParityOf(editor_.Map(), unitType_);
    if (parity == TCellParity::Any)
        return {tileX, tileY};
    const int x = 2 * (mapX / 64), y = 2 * (mapY / 64);
    return parity == TCellParity::Odd ? std::pair(x + 1, y + 1) : std::pair(x, y);
}

void TEditTools::ForgetStroke() {
    lastPlacementTile_.reset();
    lastPlacementType_ = -1;
}

void TEditTools::MouseDown(TMouseButton button, int x, int y, bool shift, bool ctrl) {
    TMapData& map = editor_.Map();
    TEditorView& view = editor_.View();
    ForgetStroke();
    editor_.Units().BeginTerrainChange();
    const auto [tileX, tileY] = TileAt(x, y);
    if (button == TMouseButton::Left) {
        leftDown_ = true;
        switch (tool_) {
        case etSelectUnits:
            rubberBand_ = TRect{x + view.ScrollX(), y + view.ScrollY(), x + view.ScrollX(),
                                y + view.ScrollY()};
            break;
        case etTerrain:
            editor_.History().Stage("Editing Terrain");
            break;
        case etPlaceUnit:
            editor_.History().Stage("Placing Unit(s)");
            break;
        case etSelectTerrain:
            if (editor_.Terrain().Selection())
                view.InvalidateMap({});
            editor_.Terrain().SetSelection(std::nullopt);
            selectionStart_ = {tileX, tileY};
            rubberBand_ = TRect{tileX * kTileSize, tileY * kTileSize, (tileX + 1) * kTileSize,
                                (tileY + 1) * kTileSize};
            break;
        case etPasteUnits:
            if (!editor_.Clipboard().Empty() && pasteOrigin_.first < map.Width())
                editor_.Clipboard().Paste(pasteOrigin_.first, pasteOrigin_.second);
            break;
        case etPasteTerrain:
            editor_.History().Stage("Pasting Terrain");
            break;
        default:
            break;
        }
    } else if (button == TMouseButton::Right) {
        rightDown_ = true;
        if (tool_ == etPasteUnits)
            pasteAnchor_ = pasteAnchor_ == 4 ? 0 : pasteAnchor_ + 1;
        if (tool_ == etPasteTerrain)
            editor_.Terrain().CycleAnchor();
        if (tool_ == etMovement) {
            // A right click picks the cell's movement value up and does nothing more.
            if (InsideMap(tileX, tileY)) {
                MovementBrush = map.getSQM(static_cast<std::uint16_t>(tileX),
                                           static_cast<std::uint16_t>(tileY));
                MovementPicked = true;
                view.MovementPickedUp(MovementBrush);
            }
            return;
        }
    }
    if (button == TMouseButton::Left && tool_ == etMovement)
        editor_.History().Stage("Editing Terrain");
    MouseMove(x, y, shift, ctrl);
}

void TEditTools::MouseMove(int x, int y, bool, bool) {
    TMapData& map = editor_.Map();
    TEditorView& view = editor_.View();
    autoScrollPending_ = false;
    const int mapX = x + view.ScrollX(), mapY = y + view.ScrollY();
    auto [tileX, tileY] = TileAt(x, y);
    if (tool_ == etPlaceUnit)
        std::tie(tileX, tileY) = SnappedTile(tileX, tileY, mapX, mapY);
    else
        ForgetStroke();
    lastMouse_ = {x, y};
    if (!InsideMap(tileX, tileY)) {
        view.PointerTileChanged("");
        pointerTile_ = {tileX, tileY};
        return;
    }
    view.PointerTileChanged(Format("%d,%d", tileX, tileY));
    if (tool_ == etPasteTerrain)
        editor_.Terrain().PlaceOutline(tileX, tileY, mapX, mapY);
    if (leftDown_) {
        if (tool_ == etTerrain)
            PaintStep(tileX, tileY);
        else if (tool_ == etPlaceUnit)
            PlaceStep(tileX, tileY);
        else if (tool_ == etPasteTerrain)
            editor_.Terrain().PasteAtOutline();
        else if (tool_ == etMovement)
            MovementStep(tileX, tileY);
        AutoScroll(tileX, tileY);
    }
    if (tool_ == etMovement) {
        const auto sqm =
            map.getSQM(static_cast<std::uint16_t>(tileX), static_cast<std::uint16_t>(tileY));
        if (!MovementPicked) {
            MovementBrush = sqm;
            MovementPicked = true;
            view.MovementPickedUp(MovementBrush);
        }
        view.MovementCellShown(tileX, tileY, sqm);
    }
    UpdateFeedback(tileX, tileY, mapX, mapY);
    pointerTile_ = {tileX, tileY};
}

// The cells the terrain brush paints around a tile (the movement brush paints one), on the map,
// in map pixels.
TRect TEditTools::BrushFootprint(int tileX, int tileY) const {
    const TMapData& map = editor_.Map();
    const int r = tool_ == etTerrain ? brush_.Size / 2 : 0;
    const int left = std::max(tileX - r, 0), top = std::max(tileY - r, 0);
    const int right = std::min(tileX + r + 1, static_cast<int>(map.Width())),
              bottom = std::min(tileY + r + 1, static_cast<int>(map.Height()));
    return {left * kTileSize, top * kTileSize, right * kTileSize, bottom * kTileSize};
}

// The images of a frame (map pixels) under the symmetry, the frame itself left out.
void TEditTools::AddImageFrames(const TRect& frame) {
    const TMapData& map = editor_.Map();
    const TTileRect cells{frame.Left / kTileSize, frame.Top / kTileSize,
                          (frame.Right + kTileSize - 1) / kTileSize,
                          (frame.Bottom + kTileSize - 1) / kTileSize};
    const std::vector<TMapImage> images =
        SymmetryImages(editor_.Symmetry, map.Width(), map.Height());
    for (std::size_t i = 1; i < images.size(); ++i) {
        const TTileRect image = ImageRect(images[i], map.Width(), map.Height(), cells);
        const TRect pixels{image.Left * kTileSize, image.Top * kTileSize, image.Right * kTileSize,
                           image.Bottom * kTileSize};
        if (pixels != frame)
            imageFrames_.push_back(pixels);
    }
}

void TEditTools::InvalidateFrame(const TRect& frame) {
    editor_.View().InvalidateMap(
        {frame.Left - 1, frame.Top - 1, frame.Right + 1, frame.Bottom + 1});
}

// The frame at the pointer, its images, the paste preview and the rubber band after a move.
void TEditTools::UpdateFeedback(int tileX, int tileY, int mapX, int mapY) {
    const TMapData& map = editor_.Map();
    TEditorView& view = editor_.View();
    const std::optional<TRect> oldFrame = pointerFrame_;
    const std::vector<TRect> oldImages = imageFrames_;
    pointerFrame_.reset();
    imageFrames_.clear();
    pointerRefusal_ = TPlacementRefusal::None;
    if (tool_ == etTerrain || tool_ == etMovement) {
        pointerFrame_ = BrushFootprint(tileX, tileY);
        AddImageFrames(*pointerFrame_);
    } else if (tool_ == etPlaceUnit) {
        const auto [w, h] = map.UnitTileSize(unitType_);
        const std::vector<TUnitImagePlace> places = UnitImagePlaces(
            map, editor_.Symmetry, unitType_, tileX, tileY, editor_.Units().CurrentPlayer());
        for (const TUnitImagePlace& place : places) {
            const TRect frame{place.X * kTileSize, place.Y * kTileSize,
                              (place.X + std::max(w, 1)) * kTileSize,
                              (place.Y + std::max(h, 1)) * kTileSize};
            if (place.Offset == 0)
                pointerFrame_ = frame;
            else
                imageFrames_.push_back(frame);
        }
        const TImageRefusal refusal = CheckImagePlaces(map, editor_.Placement(), unitType_, places);
        pointerRefusal_ = refusal.Refusal;
        refusedCell_ = {refusal.X, refusal.Y};
    } else if (tool_ == etPasteTerrain) {
        if (const auto outline = editor_.Terrain().Outline())
            AddImageFrames({outline->Left * kTileSize, outline->Top * kTileSize,
                            outline->Right * kTileSize, outline->Bottom * kTileSize});
    } else if (tool_ == etPasteUnits && !editor_.Clipboard().Empty()) {
        UpdatePasteOrigin(tileX, tileY);
    }
    if (oldFrame != pointerFrame_ || oldImages != imageFrames_) {
        if (oldFrame)
            InvalidateFrame(*oldFrame);
        for (const TRect& frame : oldImages)
            InvalidateFrame(frame);
    }
    if (pointerFrame_)
        InvalidateFrame(*pointerFrame_);
    for (const TRect& frame : imageFrames_)
        InvalidateFrame(frame);
    if (leftDown_ && rubberBand_ && tool_ == etSelectUnits) {
        view.InvalidateMap(*rubberBand_);
        rubberBand_->Right = mapX;
        rubberBand_->Bottom = mapY;
        view.InvalidateMap({});
    } else if (leftDown_ && tool_ == etSelectTerrain) {
        const int left = std::min(selectionStart_.first, tileX),
                  right = std::max(selectionStart_.first, tileX) + 1;
        const int top = std::min(selectionStart_.second, tileY),
                  bottom = std::max(selectionStart_.second, tileY) + 1;
        rubberBand_ =
            TRect{left * kTileSize, top * kTileSize, right * kTileSize, bottom * kTileSize};
        view.InvalidateMap({});
    }
}

void TEditTools::IdleStep() {
    if (autoScrollPending_)
        MouseMove(lastMouse_.first, lastMouse_.second, false, false);
}

void TEditTools::AutoScroll(int tileX, int tileY) {
    TMapData& map = editor_.Map();
    TEditorView& view = editor_.View();
    const int left = tileX * kTileSize - view.ScrollX(), top = tileY * kTileSize - view.ScrollY();
    const int mapWidth = map.Width() * kTileSize, mapHeight = map.Height() * kTileSize;
    int dx = 0, dy = 0;
    if (left < kTileSize && view.ScrollX() > 0)
        dx = -kTileSize;
    else if (left >= view.ViewWidth() - kTileSize && view.ScrollX() + view.ViewWidth() < mapWidth)
        dx = kTileSize;
    if (top < kTileSize && view.ScrollY() > 0)
        dy = -kTileSize;
    else if (top >= view.ViewHeight() - kTileSize && view.ScrollY() + view.ViewHeight() < mapHeight)
        dy = kTileSize;
    if (dx != 0 || dy != 0)
        autoScrollPending_ = view.ScrollBy(dx, dy);
}

void TEditTools::MouseUp(TMouseButton button, int x, int y, bool shift, bool ctrl) {
    TMapData& map = editor_.Map();
    TEditorView& view = editor_.View();
    ForgetStroke();
    editor_.History().DropStaged(); // the press changed nothing: the last action stays undoable
    if (leftDown_)
        editor_.History().Commit(); // the stroke is over: one step
    const bool wasLeft = leftDown_, wasRight = rightDown_;
    leftDown_ = rightDown_ = false;
    EndStrokes();
    if (tool_ == etSelectUnits && (wasLeft || wasRight))
        FinishUnitSelection(button, x + view.ScrollX(), y + view.ScrollY(), shift, ctrl);
    if (tool_ == etSelectTerrain && rubberBand_) {
        // A drag may start in the empty area beside a small map: only the map is selected.
        const TRect tiles{std::max(0, rubberBand_->Left / kTileSize),
                          std::max(0, rubberBand_->Top / kTileSize),
                          std::min<int>(map.Width(), rubberBand_->Right / kTileSize),
                          std::min<int>(map.Height(), rubberBand_->Bottom / kTileSize)};
        editor_.Terrain().SetSelection(tiles.Empty() ? std::nullopt : std::optional(tiles));
        rubberBand_.reset();
        view.InvalidateMap({});
        editor_.Status().UpdateStatus();
    }
}

std::optional<TRect> TEditTools::RubberBand() const {
    return rubberBand_;
}

void TEditTools::FinishUnitSelection(TMouseButton button, int mapX, int mapY, bool shift,
                                     bool ctrl) {
    TMapData& map = editor_.Map();
    TEditorView& view = editor_.View();
    TRect band = rubberBand_.value_or(TRect{mapX, mapY, mapX, mapY});
    rubberBand_.reset();
    if (band.Left > band.Right)
        std::swap(band.Left, band.Right);
    if (band.Top > band.Bottom)
        std::swap(band.Top, band.Bottom);
    band.Right = std::max(band.Right, band.Left + 1);
    band.Bottom = std::max(band.Bottom, band.Top + 1);
    const TViewOptions shown =
        editor_.ViewOptions != nullptr ? *editor_.ViewOptions : TViewOptions{};
    std::optional<std::size_t> clicked;
    for (std::size_t i = 0; i < map.Units.size(); ++i) {
        TPudUnit& unit = map.Units[i];
        const bool wasSelected = unit.Selected();
        const TRect picture = editor_.UnitPictureRect(unit);
        bool selected = wasSelected;
        if (!UnitShown(map, unit.type, shown)) {
            selected = false;
        } else if (button == TMouseButton::Left) {
            if (Meets(picture, band))
                selected = shift ? !wasSelected : true;
            else if (!shift)
                selected = false;
        } else if (mapX >= picture.Left && mapX < picture.Right && mapY >= picture.Top &&
                   mapY < picture.Bottom) {
            selected = true;
            clicked = i;
        }
        if (selected != wasSelected) {
            unit.owner = static_cast<std::uint8_t>(selected ? unit.owner | kOwnerSelectedBit
                                                            : unit.owner & ~kOwnerSelectedBit);
            editor_.InvalidateUnit(unit);
        }
    }
    view.InvalidateMap({});
    editor_.Status().UpdateStatus();
    if (clicked) {
        const int type = map.Units[*clicked].type;
        if (type < kMobileUnitTypes || type == kGoldMine || type == kOilPatch ||
            HasRole(type, roleOilPlatform)) {
            view.UnitDialogRequested(*clicked);
            editor_.Status().UpdateStatus();
        }
    }
    if (button == TMouseButton::Left && ctrl && editor_.Status().SelectedCount() > 1) {
        view.SelectUnitsRequested();
        editor_.Status().UpdateStatus();
    }
}

// The movement brush sets one cell's whole movement value (and its images'); units it makes
// illegal go.
void TEditTools::MovementStep(int tileX, int tileY) {
    TMapData& map = editor_.Map();
    TSymmetricStep step(map, editor_.Symmetry, tileX, tileY, TSymmetricLayers::Movement);
    step.AtEachImage([&](std::size_t, const TMapImage& image) {
        const auto [x, y] = ImageCell(image, map.Width(), map.Height(), tileX, tileY);
        const auto ux = static_cast<std::uint16_t>(x), uy = static_cast<std::uint16_t>(y);
        if (map.getSQM(ux, uy) == MovementBrush)
            return TTileRect{};
        map.setSQM(ux, uy, MovementBrush);
        return TTileRect{x, y, x + 1, y + 1};
    });
    TerrainStepDone(step.Finish());
}

// A terrain step changed these rectangles: they are drawn again, units they make illegal go.
void TEditTools::TerrainStepDone(const std::vector<TTileRect>& rects) {
    if (rects.empty())
        return;
    for (const TTileRect& rect : rects) {
        editor_.InvalidateTiles(rect);
        editor_.Units().DeleteIllegalUnitsIn(rect);
        editor_.View().MiniMapUpdateCells(rect);
    }
    editor_.Changed();
}

void TEditTools::PaintStep(int tileX, int tileY) {
    TMapData& map = editor_.Map();
    TBrushSettings settings = brush_;
    settings.Player = static_cast<std::uint8_t>(editor_.Units().CurrentPlayer());
    TSymmetricStep step(map, editor_.Symmetry, tileX, tileY);
    step.AtEachImage([&](std::size_t index, const TMapImage& image) {
        const auto [x, y] = ImageCell(image, map.Width(), map.Height(), tileX, tileY);
        TBrushSettings turned = settings;
        if (settings.CustomBrush) // a picked boundary or wall turns with its image
            turned.Tile = ImageTile(map, image, settings.Tile);
        return strokes_[index].Paint(map, x, y, turned);
    });
    TerrainStepDone(step.Finish());
}

// Places the unit tool's unit at the cell and at its images: all of them or none.
void TEditTools::PlaceStep(int tileX, int tileY) {
    TMapData& map = editor_.Map();
    const int player = editor_.Units().CurrentPlayer();
    const std::vector<TUnitImagePlace> places =
        UnitImagePlaces(map, editor_.Symmetry, unitType_, tileX, tileY, player);
    if (CheckImagePlaces(map, editor_.Placement(), unitType_, places).Refusal !=
        TPlacementRefusal::None)
        return;
    if (lastPlacementTile_ == std::make_pair(tileX, tileY) && lastPlacementType_ == unitType_)
        return;
    const int owner = PlacementOwner(player);
    if (!map.GfxSettled(unitType_)) {
        try {
            map.LoadGfxFromMaindat(map.MaindatFile(), unitType_);
        } catch (const std::exception& error) {
            ShowError(editor_.Dialogs(), error.what());
        }
    }
    // Start locations' images belong to the next players, the other units' to the owner.
    for (const TUnitImagePlace& place : places)
        if (!PlaceUnitAt(place.X, place.Y, IsStartLocation(unitType_) ? place.Owner : owner))
            break;
    FinishPlacement(tileX, tileY);
}

// The owner of a placed unit: the player, or neutral for neutral kinds unless the player may
// own them and says so.
int TEditTools::PlacementOwner(int player) {
    TMapData& map = editor_.Map();
    if (!HasRole(unitType_, roleNeutralKind))
        return player;
    if (!editor_.Units().OwnNeutrals || player == kNeutralOwner)
        return kNeutralOwner;
    const std::string text = "Do you really want Player " + std::to_string(player + 1) +
                             " to own this " + map.UnitText(unitType_ + 1) +
                             " ?\r(press No to make it neutral)";
    return editor_.Dialogs().MessageDlg(text, TMsgDlgType::mtWarning, TMsgDlgButtons::mbYesNo) ==
                   TModalResult::mrYes
               ? player
               : kNeutralOwner;
}

// One unit of the tool's type at the cell for `owner`: a start location moves, an oil platform
// on an oil patch replaces it; false when the map is full.
bool TEditTools::PlaceUnitAt(int tileX, int tileY, int owner) {
    TMapData& map = editor_.Map();
    if (IsStartLocation(unitType_)) {
        for (TPudUnit& unit : map.Units) {
            if (unit.type == unitType_ && unit.Player() == owner) {
                editor_.InvalidateUnit(unit);
                unit.x = static_cast<std::uint16_t>(tileX);
                unit.y = static_cast<std::uint16_t>(tileY);
                editor_.InvalidateUnit(unit);
                return true;
            }
        }
    }
    if (HasRole(unitType_, roleOilPlatform)) {
        for (TPudUnit& unit : map.Units) {
            if (unit.type == kOilPatch && unit.x == tileX && unit.y == tileY) {
                unit.type = static_cast<std::uint8_t>(unitType_);
                unit.owner = static_cast<std::uint8_t>((unit.owner & ~kOwnerPlayerBits) | owner);
                editor_.InvalidateUnit(unit);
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
    if (HasRole(unitType_, roleOilPlatform) || unitType_ == kOilPatch)
        value = kOilValue;
    else if (unitType_ == kGoldMine)
        value = kGoldMineValue;
    TPudUnit unit{static_cast<std::uint16_t>(tileX), static_cast<std::uint16_t>(tileY),
                  static_cast<std::uint8_t>(unitType_), static_cast<std::uint8_t>(owner), value};
    if (unitType_ < kMobileUnitTypes)
        unit.owner = static_cast<std::uint8_t>(unit.owner | (TRandom::Below(8) << 4));
    map.Units.push_back(unit);
    editor_.InvalidateUnit(unit);
    editor_.View().MenusChanged(); // Change Heroes
    return true;
}

// A drag places again only on a new tile.
void TEditTools::FinishPlacement(int tileX, int tileY) {
    TEditorView& view = editor_.View();
    lastPlacementTile_ = {tileX, tileY};
    lastPlacementType_ = unitType_;
    view.MiniMapRepaint();
    editor_.Changed();
}

// The paste moves by a cell where needed so that its first unit with a cell parity (a flyer, a
// ship, an oil patch) lands on a cell of that parity, as a single placement snaps; the others
// keep their places relative to it.
std::pair<int, int> TEditTools::SnappedPasteOrigin(std::pair<int, int> origin) const {
    for (const TPudUnit& unit : editor_.Clipboard().Units) {
        const TCellParity parity = CellParityOf(editor_.Map(), unit.type);
        if (parity == TCellParity::Any)
            continue;
        const int odd = parity == TCellParity::Odd ? 1 : 0;
        auto snap = [&](int at, int offset) {
            return ((at + offset) & 1) == odd ? at : odd ? at + 1 : at - 1;
        };
        return {snap(origin.first, unit.x), snap(origin.second, unit.y)};
    }
    return origin;
}

void TEditTools::UpdatePasteOrigin(int tileX, int tileY) {
    TEditorView& view = editor_.View();
    std::pair<int, int> origin;
    switch (pasteAnchor_) {
    case 0:
        origin = {tileX - editor_.Clipboard().MaxX / 2, tileY - editor_.Clipboard().MaxY / 2};
        break;
    case 2:
        origin = {tileX - editor_.Clipboard().MaxX, tileY};
        break;
    case 3:
        origin = {tileX - editor_.Clipboard().MaxX, tileY - editor_.Clipboard().MaxY};
        break;
    case 4:
        origin = {tileX, tileY - editor_.Clipboard().MaxY};
        break;
    default:
        origin = {tileX, tileY};
        break;
    }
    origin = SnappedPasteOrigin(origin);
    if (origin != pasteOrigin_) {
        pasteOrigin_ = origin;
        view.InvalidateMap({});
    }
}

std::optional<std::pair<int, int>> TEditTools::PasteOrigin() const {
    const TMapData& map = editor_.Map();
    if (tool_ != etPasteUnits || editor_.Clipboard().Empty() || pasteOrigin_.first >= map.Width())
        return std::nullopt;
    return pasteOrigin_;
}

void TEditTools::Reset() {
    ClearFeedback();
    rubberBand_.reset();
    pointerFrame_.reset();
    imageFrames_.clear();
    EndStrokes();
}

void TEditTools::EndStrokes() {
    for (TBrushStroke& stroke : strokes_)
        stroke.EndStroke();
}

} // namespace tarnwick
