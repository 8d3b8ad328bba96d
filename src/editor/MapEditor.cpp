#include "editor/MapEditor.h"

#include "editor/EditorSettings.h"
#include "editor/UnitRoles.h"
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"
#include "terrain/FillSelection.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tarnwick {

namespace {

constexpr int kTile = 32;
constexpr int kNeutral = 15;
constexpr int kHumanStart = 94, kOrcStart = 95, kOilPatch = 93, kGoldMine = 92;
constexpr std::uint16_t kNoPaintedValue = 0xFFFF;

constexpr const char* kUnitLimitMessage = "Additional units cannot be placed because the map now "
                                          "contains the maximum allowable number of units.You may "
                                          "delete some units so that you can place them elsewhere.";

// Heroes and the ordinary units they become.
constexpr std::array<std::pair<int, int>, 10> kHeroCounterparts = {
    {{20, 8}, {21, 11}, {22, 42}, {23, 7}, {24, 10}, {25, 1}, {35, 43}, {44, 6}, {46, 0}, {47, 1}}};

bool IsStartLocation(int type) {
    return HasRole(type, roleStartLocation);
}

bool Meets(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

std::string Format(const char* format, int a) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a);
    return buffer;
}

std::string Format(const char* format, int a, int b) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// Converts a type to a race's variant: even human, odd orc; race-free types stay.
int TypeForRace(int type, int race) {
    if (HasRole(type, roleRaceFree) || type < 0 || type >= kUnitTypes)
        return type;
    if (race == 0 && type % 2 == 1)
        return type - 1;
    if (race == 1 && type % 2 == 0)
        return type + 1;
    return type;
}

} // namespace

TMapEditor::TMapEditor(TMapData& map, TUserDialogs& dialogs, TEditorView& view)
    : map_(map), dialogs_(dialogs), view_(view) {}

// ---- tools ----

void TMapEditor::SetTool(TEditTool tool) {
    ClearFeedback();
    tool_ = tool;
    view_.MenusChanged();
}

// Takes the pointer frame, the rubber band and the paste previews off the map.
void TMapEditor::ClearFeedback() {
    if (pointerFrame_)
        view_.InvalidateMap({pointerFrame_->Left - 1, pointerFrame_->Top - 1,
                             pointerFrame_->Right + 1, pointerFrame_->Bottom + 1});
    const bool preview = rubberBand_ || PasteOrigin() || PasteTerrainOutline();
    pointerFrame_.reset();
    rubberBand_.reset();
    pasteOrigin_ = {map_.Width(), map_.Height()}; // no preview until the pointer comes back
    terrainOutline_.reset();
    if (preview)
        view_.InvalidateMap({});
}

void TMapEditor::MouseLeave() {
    if (leftDown_ || rightDown_)
        return; // a drag keeps its feedback; the view still has the mouse
    ClearFeedback();
    pointerTile_ = {-1, -1};
    view_.PointerTileChanged("");
}

void TMapEditor::ChooseSelectTool() {
    brush_.Dark = false;
    SetTool(etSelectUnits);
}

void TMapEditor::ChooseSelectTerrainTool() {
    SetTool(etSelectTerrain);
}

bool TMapEditor::FillerAvailable() const {
    // A non-empty slot after the first empty one of the brush's group.
    const auto group = static_cast<std::uint16_t>(brush_.Tile >> 4);
    bool gap = false;
    for (int slot = 0; slot < 16; ++slot) {
        const bool used =
            map_.Terrain().Megatile(static_cast<std::uint16_t>(group * 16 + slot)) != 0;
        if (!used)
            gap = true;
        else if (gap)
            return true;
    }
    return false;
}

void TMapEditor::ChooseTerrain(std::uint16_t brushValue) {
    DeselectAll();
    brush_.Tile = brushValue;
    brush_.CustomBrush = false;
    // Dark exists for water, dirt and grass only.
    if (brushValue >= 0x60)
        brush_.Dark = false;
    if (!FillerAvailable())
        brush_.Variant = TBrushVariant::Plain;
    SetTool(etTerrain);
}

void TMapEditor::ChooseCustomTile(std::uint16_t tile) {
    DeselectAll();
    brush_.Tile = tile;
    brush_.CustomBrush = true;
    brush_.Dark = false;
    // A picked tile keeps its variant; Filler and Random make no sense for it.
    brush_.Variant = TBrushVariant::Plain;
    SetTool(etTerrain);
}

void TMapEditor::ChooseMovementTool() {
    DeselectAll();
    SetTool(etMovement);
}

void TMapEditor::ChooseUnit(int type) {
    DeselectAll();
    unitType_ = type;
    SetTool(etPlaceUnit);
}

void TMapEditor::ChoosePasteUnitsTool() {
    SetTool(etPasteUnits);
    pasteOrigin_ = {map_.Width(), map_.Height()}; // no preview until the pointer moves
    pasteAnchor_ = 1;
    MouseMove(lastMouse_.first, lastMouse_.second, false, false);
}

// ---- geometry ----

std::pair<int, int> TMapEditor::TileAt(int x, int y) const {
    // Division toward zero: a point just left of or above the map still gives tile 0.
    return {(x + view_.ScrollX()) / kTile, (y + view_.ScrollY()) / kTile};
}

bool TMapEditor::InsideMap(int tileX, int tileY) const {
    return tileX >= 0 && tileY >= 0 && tileX < map_.Width() && tileY < map_.Height();
}

std::pair<int, int> TMapEditor::SnappedTile(int tileX, int tileY, int mapX, int mapY) const {
    const std::uint32_t flags = map_.UnitFlags(unitType_);
    const bool evenOnly = (flags & (ufFlying | ufWater)) != 0;
    const bool oddOnly = (flags & ufOilPatchKind) != 0 || HasRole(unitType_, roleOilPlatform);
    if (!evenOnly && !oddOnly)
        return {tileX, tileY};
    const int x = 2 * (mapX / 64), y = 2 * (mapY / 64);
    return oddOnly ? std::pair(x + 1, y + 1) : std::pair(x, y);
}

bool TMapEditor::Valid(int type, int x, int y, const TPudUnit* self, int owner) const {
    return IsValidUnitPosition(map_, placement_, type, x, y, self, owner);
}

TRect TMapEditor::UnitPictureRect(const TPudUnit& unit) const {
    if (const TUnitGfx* gfx = map_.UnitGfx(unit.type)) {
        const TUnitPlacement p = PlaceUnitPicture(map_, unit, *gfx);
        return {p.Left, p.Top, p.Left + p.Width, p.Top + p.Height};
    }
    const auto [w, h] = map_.DefaultUnitTileSize(unit.type);
    return {unit.x * kTile, unit.y * kTile, (unit.x + w) * kTile, (unit.y + h) * kTile};
}

void TMapEditor::InvalidateUnit(const TPudUnit& unit) {
    TRect r = UnitPictureRect(unit);
    const auto [w, h] = map_.DefaultUnitTileSize(unit.type);
    const auto [bw, bh] = map_.DefaultUnitBoxSize(unit.type);
    // The selection frame may reach beyond the picture.
    const int cx = unit.x * kTile + w * 16, cy = unit.y * kTile + h * 16;
    r.Left = std::min(r.Left, cx - bw / 2 - 1);
    r.Top = std::min(r.Top, cy - bh / 2 - 1);
    r.Right = std::max(r.Right, cx + bw / 2 + 2);
    r.Bottom = std::max(r.Bottom, cy + bh / 2 + 2);
    view_.InvalidateMap(r);
}

void TMapEditor::InvalidateTiles(const TTileRect& rect) {
    view_.InvalidateMap(
        {rect.Left * kTile, rect.Top * kTile, rect.Right * kTile + 1, rect.Bottom * kTile + 1});
}

// ---- mouse ----

void TMapEditor::ForgetStroke() {
    lastPlacementTile_.reset();
    lastPlacementType_ = -1;
}

void TMapEditor::MouseDown(TMouseButton button, int x, int y, bool shift, bool ctrl) {
    ForgetStroke();
    const auto [tileX, tileY] = TileAt(x, y);
    if (button == TMouseButton::Left) {
        leftDown_ = true;
        switch (tool_) {
        case etSelectUnits:
            rubberBand_ = TRect{x + view_.ScrollX(), y + view_.ScrollY(), x + view_.ScrollX(),
                                y + view_.ScrollY()};
            break;
        case etTerrain:
            StageSnapshot("Editing Terrain");
            break;
        case etPlaceUnit:
            StageSnapshot("Placing Unit(s)");
            break;
        case etSelectTerrain:
            if (terrainSelection_)
                view_.InvalidateMap({});
            terrainSelection_.reset();
            selectionStart_ = {tileX, tileY};
            rubberBand_ =
                TRect{tileX * kTile, tileY * kTile, (tileX + 1) * kTile, (tileY + 1) * kTile};
            break;
        case etPasteUnits:
            if (!clipboard_.Empty() && pasteOrigin_.first < map_.Width())
                PasteUnits();
            break;
        case etPasteTerrain:
            StageSnapshot("Pasting Terrain");
            break;
        default:
            break;
        }
    } else if (button == TMouseButton::Right) {
        rightDown_ = true;
        if (tool_ == etPasteUnits)
            pasteAnchor_ = pasteAnchor_ == 4 ? 0 : pasteAnchor_ + 1;
        if (tool_ == etPasteTerrain)
            terrainAnchor_ = terrainAnchor_ == 4 ? 0 : terrainAnchor_ + 1;
        if (tool_ == etMovement) {
            // A right click picks the cell's movement value up and does nothing more.
            if (InsideMap(tileX, tileY)) {
                MovementBrush = map_.getSQM(static_cast<std::uint16_t>(tileX),
                                            static_cast<std::uint16_t>(tileY));
                MovementPicked = true;
                view_.MovementPickedUp(MovementBrush);
            }
            return;
        }
    }
    if (button == TMouseButton::Left && tool_ == etMovement)
        StageSnapshot("Editing Terrain");
    MouseMove(x, y, shift, ctrl);
}

void TMapEditor::MouseMove(int x, int y, bool, bool) {
    autoScrollPending_ = false;
    const int mapX = x + view_.ScrollX(), mapY = y + view_.ScrollY();
    auto [tileX, tileY] = TileAt(x, y);
    if (tool_ == etPlaceUnit)
        std::tie(tileX, tileY) = SnappedTile(tileX, tileY, mapX, mapY);
    else
        ForgetStroke();
    lastMouse_ = {x, y};
    if (!InsideMap(tileX, tileY)) {
        view_.PointerTileChanged("");
        pointerTile_ = {tileX, tileY};
        return;
    }
    view_.PointerTileChanged(Format("%d,%d", tileX, tileY));
    if (tool_ == etPasteTerrain)
        PlaceTerrainOutline(tileX, tileY, mapX, mapY);
    if (leftDown_) {
        if (tool_ == etTerrain)
            PaintStep(tileX, tileY);
        else if (tool_ == etPlaceUnit)
            PlaceStep(tileX, tileY);
        else if (tool_ == etPasteTerrain)
            PasteTerrainStep();
        else if (tool_ == etMovement)
            MovementStep(tileX, tileY);
        AutoScroll(tileX, tileY);
    }
    if (tool_ == etMovement) {
        const auto sqm =
            map_.getSQM(static_cast<std::uint16_t>(tileX), static_cast<std::uint16_t>(tileY));
        if (!MovementPicked) {
            MovementBrush = sqm;
            MovementPicked = true;
            view_.MovementPickedUp(MovementBrush);
        }
        view_.MovementCellShown(tileX, tileY, sqm);
    }
    // Feedback.
    const std::optional<TRect> oldFrame = pointerFrame_;
    pointerFrame_.reset();
    if (tool_ == etTerrain || tool_ == etMovement) {
        pointerFrame_ =
            TRect{tileX * kTile, tileY * kTile, (tileX + 1) * kTile, (tileY + 1) * kTile};
    } else if (tool_ == etPlaceUnit) {
        const auto [w, h] = map_.UnitTileSize(unitType_);
        pointerFrame_ =
            TRect{tileX * kTile, tileY * kTile, (tileX + w) * kTile, (tileY + h) * kTile};
        pointerFrameInvalid_ = !Valid(unitType_, tileX, tileY, nullptr, player_);
    } else if (tool_ == etPasteUnits && !clipboard_.Empty()) {
        UpdatePasteOrigin(tileX, tileY);
    }
    if (oldFrame && (!pointerFrame_ || oldFrame->Left != pointerFrame_->Left ||
                     oldFrame->Top != pointerFrame_->Top))
        view_.InvalidateMap(
            {oldFrame->Left - 1, oldFrame->Top - 1, oldFrame->Right + 1, oldFrame->Bottom + 1});
    if (pointerFrame_)
        view_.InvalidateMap({pointerFrame_->Left - 1, pointerFrame_->Top - 1,
                             pointerFrame_->Right + 1, pointerFrame_->Bottom + 1});
    if (leftDown_ && rubberBand_ && tool_ == etSelectUnits) {
        view_.InvalidateMap(*rubberBand_);
        rubberBand_->Right = mapX;
        rubberBand_->Bottom = mapY;
        view_.InvalidateMap({});
    } else if (leftDown_ && tool_ == etSelectTerrain) {
        const int left = std::min(selectionStart_.first, tileX),
                  right = std::max(selectionStart_.first, tileX) + 1;
        const int top = std::min(selectionStart_.second, tileY),
                  bottom = std::max(selectionStart_.second, tileY) + 1;
        rubberBand_ = TRect{left * kTile, top * kTile, right * kTile, bottom * kTile};
        view_.InvalidateMap({});
    }
    pointerTile_ = {tileX, tileY};
}

void TMapEditor::IdleStep() {
    if (autoScrollPending_)
        MouseMove(lastMouse_.first, lastMouse_.second, false, false);
}

void TMapEditor::AutoScroll(int tileX, int tileY) {
    const int left = tileX * kTile - view_.ScrollX(), top = tileY * kTile - view_.ScrollY();
    const int mapWidth = map_.Width() * kTile, mapHeight = map_.Height() * kTile;
    int dx = 0, dy = 0;
    if (left < kTile && view_.ScrollX() > 0)
        dx = -kTile;
    else if (left >= view_.ViewWidth() - kTile && view_.ScrollX() + view_.ViewWidth() < mapWidth)
        dx = kTile;
    if (top < kTile && view_.ScrollY() > 0)
        dy = -kTile;
    else if (top >= view_.ViewHeight() - kTile && view_.ScrollY() + view_.ViewHeight() < mapHeight)
        dy = kTile;
    if (dx != 0 || dy != 0)
        autoScrollPending_ = view_.ScrollBy(dx, dy);
}

void TMapEditor::MouseUp(TMouseButton button, int x, int y, bool shift, bool ctrl) {
    ForgetStroke();
    stagedSnapshot_.reset(); // the press changed nothing: the last action stays undoable
    const bool wasLeft = leftDown_, wasRight = rightDown_;
    leftDown_ = rightDown_ = false;
    stroke_.EndStroke();
    if (tool_ == etSelectUnits && (wasLeft || wasRight))
        FinishUnitSelection(button, x + view_.ScrollX(), y + view_.ScrollY(), shift, ctrl);
    if (tool_ == etSelectTerrain && rubberBand_) {
        // A drag may start in the empty area beside a small map: only the map is selected.
        const TRect tiles{std::max(0, rubberBand_->Left / kTile),
                          std::max(0, rubberBand_->Top / kTile),
                          std::min<int>(map_.Width(), rubberBand_->Right / kTile),
                          std::min<int>(map_.Height(), rubberBand_->Bottom / kTile)};
        terrainSelection_.reset();
        if (!tiles.Empty())
            terrainSelection_ = tiles;
        rubberBand_.reset();
        view_.InvalidateMap({});
        UpdateStatus();
    }
}

std::optional<TRect> TMapEditor::RubberBand() const {
    return rubberBand_;
}

void TMapEditor::FinishUnitSelection(TMouseButton button, int mapX, int mapY, bool shift,
                                     bool ctrl) {
    TRect band = rubberBand_.value_or(TRect{mapX, mapY, mapX, mapY});
    rubberBand_.reset();
    if (band.Left > band.Right)
        std::swap(band.Left, band.Right);
    if (band.Top > band.Bottom)
        std::swap(band.Top, band.Bottom);
    band.Right = std::max(band.Right, band.Left + 1);
    band.Bottom = std::max(band.Bottom, band.Top + 1);
    const TViewOptions shown = ViewOptions != nullptr ? *ViewOptions : TViewOptions{};
    std::optional<std::size_t> clicked;
    for (std::size_t i = 0; i < map_.Units.size(); ++i) {
        TPudUnit& unit = map_.Units[i];
        const bool wasSelected = unit.Selected();
        const TRect picture = UnitPictureRect(unit);
        bool selected = wasSelected;
        if (!UnitShown(map_, unit.type, shown)) {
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
            InvalidateUnit(unit);
        }
    }
    view_.InvalidateMap({});
    UpdateStatus();
    if (clicked) {
        const int type = map_.Units[*clicked].type;
        if (type < kMobileUnitTypes || type == kGoldMine || type == kOilPatch ||
            HasRole(type, roleOilPlatform)) {
            view_.UnitDialogRequested(*clicked);
            UpdateStatus();
        }
    }
    if (button == TMouseButton::Left && ctrl && selectedCount_ > 1) {
        view_.SelectUnitsRequested();
        UpdateStatus();
    }
}

// ---- terrain clipboard ----

void TMapEditor::SelectAllTerrain() {
    terrainSelection_ = TRect{0, 0, map_.Width(), map_.Height()};
    SetTool(etSelectTerrain);
    view_.InvalidateMap({});
}

void TMapEditor::ClearTerrainSelection() {
    if (tool_ == etPasteTerrain)
        SetTool(etSelectTerrain);
    terrainClipboard_.reset();
    terrainSelection_.reset();
    terrainOutline_.reset();
    view_.InvalidateMap({});
    view_.MenusChanged();
}

void TMapEditor::CopyTerrain() {
    if (!terrainSelection_)
        return;
    const TRect& s = *terrainSelection_;
    if (s.Empty() || s.Left < 0 || s.Top < 0 || s.Right > map_.Width() || s.Bottom > map_.Height())
        return; // never read outside the map
    terrainClipboard_ =
        std::make_unique<TCopiedArea>(map_, s.Left, s.Top, s.Right - 1, s.Bottom - 1);
    view_.MenusChanged();
}

void TMapEditor::ChoosePasteTerrainTool() {
    if (!terrainClipboard_)
        return;
    terrainAnchor_ = 1;
    SetTool(etPasteTerrain);
    MouseMove(lastMouse_.first, lastMouse_.second, false, false);
}

void TMapEditor::TransformTerrain(TUnitTransform transform) {
    if (!terrainClipboard_)
        return;
    switch (transform) {
    case TUnitTransform::Flip:
        terrainClipboard_->Flip(true, false);
        break;
    case TUnitTransform::Mirror:
        terrainClipboard_->Flip(false, true);
        break;
    case TUnitTransform::Rotate90:
        terrainClipboard_->Rotate();
        break;
    case TUnitTransform::Rotate180:
        terrainClipboard_->Flip(true, true);
        break;
    case TUnitTransform::Rotate270:
        terrainClipboard_->Rotate();
        terrainClipboard_->Flip(true, true);
        break;
    }
    view_.InvalidateMap({});
}

// Where the paste outline lies for the anchor: 1 top-left at the pointer, 2 top-right,
// 3 bottom-right, 4 bottom-left, 0 centred on the pointer or the nearest grid line.
void TMapEditor::PlaceTerrainOutline(int tileX, int tileY, int mapX, int mapY) {
    if (!terrainClipboard_)
        return;
    const int w = terrainClipboard_->Width(), h = terrainClipboard_->Height();
    int left = tileX, top = tileY;
    switch (terrainAnchor_) {
    case 0:
        left = (w % 2 == 1 ? tileX : (mapX + 16) / kTile) - w / 2;
        top = (h % 2 == 1 ? tileY : (mapY + 16) / kTile) - h / 2;
        break;
    case 2:
        left = tileX - w + 1;
        break;
    case 3:
        left = tileX - w + 1;
        top = tileY - h + 1;
        break;
    case 4:
        top = tileY - h + 1;
        break;
    default:
        break;
    }
    if (terrainOutline_ != std::make_pair(left, top)) {
        terrainOutline_ = {left, top};
        view_.InvalidateMap({});
    }
}

std::optional<TRect> TMapEditor::PasteTerrainOutline() const {
    if (tool_ != etPasteTerrain || !terrainClipboard_ || !terrainOutline_)
        return std::nullopt;
    return TRect{terrainOutline_->first, terrainOutline_->second,
                 terrainOutline_->first + terrainClipboard_->Width(),
                 terrainOutline_->second + terrainClipboard_->Height()};
}

void TMapEditor::PasteTerrainStep() {
    if (!terrainClipboard_ || !terrainOutline_)
        return;
    const TTileRect rect = terrainClipboard_->Paste(map_, terrainOutline_->first,
                                                    terrainOutline_->second, AdjustEdges);
    if (rect.Empty())
        return;
    InvalidateTiles(rect);
    DeleteIllegalUnits();
    view_.MiniMapUpdateCells(rect);
    SetModified(true);
}

void TMapEditor::DeleteIllegalUnits() {
    DeleteIllegalUnitsIn({0, 0, map_.Width(), map_.Height()});
}

// Removes the units `doomed` marks (one flag per unit, decided before any goes, since the
// distance rules look at the others); the selection of the rest stays as it is.
void TMapEditor::DeleteUnits(const std::vector<char>& doomed) {
    if (std::find(doomed.begin(), doomed.end(), 1) == doomed.end())
        return;
    for (std::size_t i = 0; i < map_.Units.size(); ++i)
        if (doomed[i])
            InvalidateUnit(map_.Units[i]);
    std::size_t k = 0;
    std::erase_if(map_.Units, [&](const TPudUnit&) { return doomed[k++] != 0; });
    view_.MiniMapRepaint();
    UpdateStatus();
    SetModified(true);
}

void TMapEditor::Decorate(TDecorateOptions options, bool onlySelection) {
    if (onlySelection && terrainSelection_) {
        const TRect& s = *terrainSelection_;
        options.Selection = std::array<int, 4>{s.Left, s.Top, s.Right - 1, s.Bottom - 1};
    }
    TakeSnapshot("Decorating Terrain");
    DecorateTerrain(map_, options);
    view_.InvalidateMap({});
    view_.MiniMapRebuild();
    SetModified(true);
}

// The movement brush sets one cell's whole movement value; units it makes illegal go.
void TMapEditor::MovementStep(int tileX, int tileY) {
    const auto x = static_cast<std::uint16_t>(tileX), y = static_cast<std::uint16_t>(tileY);
    if (map_.getSQM(x, y) == MovementBrush)
        return;
    map_.setSQM(x, y, MovementBrush);
    InvalidateTiles({tileX, tileY, tileX + 1, tileY + 1});
    DeleteIllegalUnitsIn({tileX, tileY, tileX + 1, tileY + 1});
    SetModified(true);
}

void TMapEditor::FillTerrainSelection(std::optional<std::uint16_t> movement) {
    if (!movement && tool_ == etMovement)
        movement = MovementBrush;
    if (!terrainSelection_)
        return;
    TakeSnapshot("Filling Terrain");
    TFillBrush fill;
    fill.Terrain = brush_;
    fill.Terrain.Player = static_cast<std::uint8_t>(player_);
    fill.Movement = movement;
    fill.RememberedFiller = stroke_.FillerVariant();
    const TRect& s = *terrainSelection_;
    const TTileRect rect =
        FillSelection(map_, s.Left, s.Top, s.Right - 1, s.Bottom - 1, fill, AdjustEdges);
    InvalidateTiles(rect);
    DeleteIllegalUnits();
    SetModified(true);
    view_.MiniMapUpdateCells(rect);
}

// ---- painting and placing ----

void TMapEditor::PaintStep(int tileX, int tileY) {
    TBrushSettings settings = brush_;
    settings.Player = static_cast<std::uint8_t>(player_);
    const TTileRect rect = stroke_.Paint(map_, tileX, tileY, settings);
    if (rect.Empty())
        return;
    InvalidateTiles(rect);
    DeleteIllegalUnitsIn(rect);
    view_.MiniMapUpdateCells(rect);
    SetModified(true);
}

void TMapEditor::DeleteIllegalUnitsIn(const TTileRect& rect) {
    std::vector<char> doomed(map_.Units.size(), 0);
    for (std::size_t i = 0; i < map_.Units.size(); ++i) {
        const TPudUnit& unit = map_.Units[i];
        const auto [w, h] = map_.UnitTileSize(unit.type);
        // A unit without a size still stands on its own cell.
        const int right = unit.x + std::max(w, 1), bottom = unit.y + std::max(h, 1);
        const bool meets =
            unit.x < rect.Right && rect.Left < right && unit.y < rect.Bottom && rect.Top < bottom;
        doomed[i] = meets && !Valid(unit.type, unit.x, unit.y, &unit, unit.Player());
    }
    DeleteUnits(doomed);
}

void TMapEditor::PlaceStep(int tileX, int tileY) {
    if (!Valid(unitType_, tileX, tileY, nullptr, player_))
        return;
    if (lastPlacementTile_ == std::make_pair(tileX, tileY) && lastPlacementType_ == unitType_)
        return;
    if (IsStartLocation(unitType_)) {
        for (TPudUnit& unit : map_.Units) {
            if (unit.type == unitType_ && unit.Player() == player_) {
                InvalidateUnit(unit);
                unit.x = static_cast<std::uint16_t>(tileX);
                unit.y = static_cast<std::uint16_t>(tileY);
                InvalidateUnit(unit);
                FinishPlacement(tileX, tileY);
                return;
            }
        }
    }
    if (HasRole(unitType_, roleOilPlatform)) {
        for (TPudUnit& unit : map_.Units) {
            if (unit.type == kOilPatch && unit.x == tileX && unit.y == tileY) {
                unit.type = static_cast<std::uint8_t>(unitType_);
                unit.owner = static_cast<std::uint8_t>((unit.owner & ~kOwnerPlayerBits) | player_);
                InvalidateUnit(unit);
                FinishPlacement(tileX, tileY);
                return;
            }
        }
    }
    if (map_.Units.size() >= kMaxUnits) {
        dialogs_.MessageDlg(kUnitLimitMessage, TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
        return;
    }
    int owner = player_;
    if (HasRole(unitType_, roleNeutralKind)) {
        owner = kNeutral;
        if (OwnNeutrals && player_ != kNeutral) {
            const std::string text = "Do you really want Player " + std::to_string(player_ + 1) +
                                     " to own this " + map_.UnitText(unitType_ + 1) +
                                     " ?\r(press No to make it neutral)";
            if (dialogs_.MessageDlg(text, TMsgDlgType::mtWarning, TMsgDlgButtons::mbYesNo) ==
                TModalResult::mrYes)
                owner = player_;
        }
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
    if (!map_.GfxSettled(unitType_)) {
        try {
            map_.LoadGfxFromMaindat(map_.MaindatFile(), unitType_);
        } catch (const std::exception& error) {
            ShowError(dialogs_, error.what());
        }
    }
    map_.Units.push_back(unit);
    InvalidateUnit(unit);
    view_.MenusChanged(); // Change Heroes
    FinishPlacement(tileX, tileY);
}

// A drag places again only on a new tile.
void TMapEditor::FinishPlacement(int tileX, int tileY) {
    lastPlacementTile_ = {tileX, tileY};
    lastPlacementType_ = unitType_;
    view_.MiniMapRepaint();
    SetModified(true);
}

// ---- unit paste ----

void TMapEditor::UpdatePasteOrigin(int tileX, int tileY) {
    std::pair<int, int> origin;
    switch (pasteAnchor_) {
    case 0:
        origin = {tileX - clipboard_.MaxX / 2, tileY - clipboard_.MaxY / 2};
        break;
    case 2:
        origin = {tileX - clipboard_.MaxX, tileY};
        break;
    case 3:
        origin = {tileX - clipboard_.MaxX, tileY - clipboard_.MaxY};
        break;
    case 4:
        origin = {tileX, tileY - clipboard_.MaxY};
        break;
    default:
        origin = {tileX, tileY};
        break;
    }
    if (origin != pasteOrigin_) {
        pasteOrigin_ = origin;
        view_.InvalidateMap({});
    }
}

std::optional<std::pair<int, int>> TMapEditor::PasteOrigin() const {
    if (tool_ != etPasteUnits || clipboard_.Empty() || pasteOrigin_.first >= map_.Width())
        return std::nullopt;
    return pasteOrigin_;
}

void TMapEditor::PasteUnits() {
    std::array<bool, 16> hasStart{};
    for (const TPudUnit& unit : map_.Units)
        if (IsStartLocation(unit.type))
            hasStart[static_cast<std::size_t>(unit.Player())] = true;
    int valid = 0, invalid = 0, replaced = 0;
    std::uint16_t replacedOwners = 0;
    for (const TPudUnit& unit : clipboard_.Units) {
        const int x = unit.x + pasteOrigin_.first, y = unit.y + pasteOrigin_.second;
        if (!Valid(unit.type, x, y, nullptr, unit.Player())) {
            ++invalid;
            continue;
        }
        ++valid;
        if (IsStartLocation(unit.type) && hasStart[static_cast<std::size_t>(unit.Player())] &&
            !(replacedOwners & (1u << unit.Player()))) {
            replacedOwners = static_cast<std::uint16_t>(replacedOwners | (1u << unit.Player()));
            ++replaced;
        }
    }
    if (valid == 0)
        return;
    if (invalid > 0 &&
        dialogs_.MessageDlg(
            Format("%d Units are at an invalid location. Paste the others only ?", invalid),
            TMsgDlgType::mtWarning, TMsgDlgButtons::mbYesCancel) != TModalResult::mrYes)
        return;
    int limit = valid;
    const int remaining = static_cast<int>(map_.Units.size()) - replaced;
    if (remaining + valid > kMaxUnits) {
        const std::string text = Format("Pasting %d Units exceeds the number of maximum allowable "
                                        "Units per Map.\rPaste the first %d Units only ?",
                                        valid, kMaxUnits - remaining);
        if (dialogs_.MessageDlg(text, TMsgDlgType::mtWarning, TMsgDlgButtons::mbYesCancel) !=
            TModalResult::mrYes)
            return;
        limit = kMaxUnits - remaining;
    }
    TakeSnapshot("Pasting Units");
    if (replacedOwners != 0) {
        for (TPudUnit& unit : map_.Units) {
            const bool replace =
                IsStartLocation(unit.type) && (replacedOwners & (1u << unit.Player()));
            unit.owner = static_cast<std::uint8_t>(replace ? unit.owner | kOwnerSelectedBit
                                                           : unit.owner & ~kOwnerSelectedBit);
        }
        DeleteSelected(false);
    }
    DeselectAll();
    for (const TPudUnit& unit : clipboard_.Units) {
        if (limit == 0)
            break;
        const int x = unit.x + pasteOrigin_.first, y = unit.y + pasteOrigin_.second;
        if (!Valid(unit.type, x, y, nullptr, unit.Player()))
            continue;
        TPudUnit pasted = unit;
        pasted.x = static_cast<std::uint16_t>(x);
        pasted.y = static_cast<std::uint16_t>(y);
        pasted.owner |= kOwnerSelectedBit;
        if (!map_.GfxSettled(pasted.type)) {
            try {
                map_.LoadGfxFromMaindat(map_.MaindatFile(), pasted.type);
            } catch (const std::exception&) {
            }
        }
        map_.Units.push_back(pasted);
        InvalidateUnit(pasted);
        --limit;
    }
    view_.MiniMapRepaint();
    UpdateStatus();
    SetModified(true);
}

// ---- players and units ----

std::array<bool, 16> TMapEditor::PlayerChecks() const {
    std::array<bool, 16> checks{};
    if (selectedCount_ == 0) {
        checks[static_cast<std::size_t>(player_)] = true;
        return checks;
    }
    for (int owner = 0; owner < 16; ++owner)
        checks[static_cast<std::size_t>(owner)] =
            (selectedOwners_ & (1u << owner)) != 0 && (owner <= 7 || owner == kNeutral);
    return checks;
}

std::optional<int> PlayerOfDigitKey(int digit) {
    if (digit < 0 || digit > 8)
        return std::nullopt;
    return digit == 0 ? kNeutral : digit - 1;
}

void TMapEditor::ChoosePlayer(int player) {
    player_ = player;
    if (tool_ == etPlaceUnit) {
        const int race = map_.SIDE[static_cast<std::size_t>(player_)];
        unitType_ = TypeForRace(unitType_, race);
    }
    view_.MenusChanged();
    if (selectedCount_ == 0 && std::none_of(map_.Units.begin(), map_.Units.end(),
                                            [](const TPudUnit& u) { return u.Selected(); })) {
        UpdateStatus();
        return;
    }
    TakeSnapshot("Changing Unit(s) Owner");
    bool asked = false, yes = false;
    std::uint16_t startGiven = 0;
    for (std::size_t i = 0; i < map_.Units.size(); ++i) {
        TPudUnit& unit = map_.Units[i];
        if (!unit.Selected())
            continue;
        const bool neutralKind = HasRole(unit.type, roleNeutralKind);
        if (neutralKind && !asked && OwnNeutrals && player != kNeutral) {
            asked = true;
            const std::string text =
                "One or more neutral units are selected.\rDo you really want Player " +
                std::to_string(player + 1) + " to own these ?\r(press No to leave them neutral)";
            yes = dialogs_.MessageDlg(text, TMsgDlgType::mtWarning, TMsgDlgButtons::mbYesNo) ==
                  TModalResult::mrYes;
        }
        if (unit.Player() == player)
            continue;
        if (neutralKind && !(yes || player == kNeutral))
            continue;
        if (IsStartLocation(unit.type)) {
            if (player > 7 || (startGiven & (1u << player)))
                continue;
            bool change = true;
            for (std::size_t k = 0; k < map_.Units.size(); ++k) {
                const TPudUnit& other = map_.Units[k];
                if (k == i || !IsStartLocation(other.type) || other.Player() != player)
                    continue;
                const std::string text = "There already exists a start location for Player " +
                                         std::to_string(player + 1) + " at (" +
                                         std::to_string(other.x) + "," + std::to_string(other.y) +
                                         "). Delete it and assign the selected one to him ?";
                if (dialogs_.MessageDlg(text, TMsgDlgType::mtConfirmation,
                                        TMsgDlgButtons::mbYesNo) == TModalResult::mrYes) {
                    InvalidateUnit(other);
                    map_.Units.erase(map_.Units.begin() + static_cast<std::ptrdiff_t>(k));
                    if (k < i)
                        --i;
                } else {
                    change = false;
                }
                break;
            }
            if (!change)
                continue;
            startGiven = static_cast<std::uint16_t>(startGiven | (1u << player));
        }
        TPudUnit& changed = map_.Units[i];
        changed.owner = static_cast<std::uint8_t>((changed.owner & ~kOwnerPlayerBits) | player);
        InvalidateUnit(changed);
    }
    AdjustUnitRaces();
    UpdateStatus();
    view_.MiniMapRepaint();
    SetModified(true);
}

void TMapEditor::SelectAll() {
    ChooseSelectTool();
    const TViewOptions shown = ViewOptions != nullptr ? *ViewOptions : TViewOptions{};
    for (TPudUnit& unit : map_.Units) {
        if (UnitShown(map_, unit.type, shown)) {
            unit.owner |= kOwnerSelectedBit;
            InvalidateUnit(unit);
        }
    }
    UpdateStatus();
}

void TMapEditor::DeselectAll() {
    for (TPudUnit& unit : map_.Units) {
        if (unit.Selected()) {
            unit.owner &= static_cast<std::uint8_t>(~kOwnerSelectedBit);
            InvalidateUnit(unit);
        }
    }
    UpdateStatus();
}

void TMapEditor::DeleteSelected(bool withUndo) {
    if (std::none_of(map_.Units.begin(), map_.Units.end(),
                     [](const TPudUnit& u) { return u.Selected(); }))
        return;
    if (withUndo)
        TakeSnapshot("Deleting Unit(s)");
    for (const TPudUnit& unit : map_.Units)
        if (unit.Selected())
            InvalidateUnit(unit);
    std::erase_if(map_.Units, [](const TPudUnit& u) { return u.Selected(); });
    selectedCount_ = 0;
    selectedOwners_ = 0;
    view_.MenusChanged();
    view_.MiniMapRepaint();
    UpdateStatus();
    SetModified(true);
}

void TMapEditor::Copy() {
    std::vector<TPudUnit> copied;
    for (const TPudUnit& unit : map_.Units)
        if (unit.Selected())
            copied.push_back(unit);
    if (copied.empty())
        return;
    int minX = copied[0].x, minY = copied[0].y;
    for (const TPudUnit& unit : copied) {
        minX = std::min<int>(minX, unit.x);
        minY = std::min<int>(minY, unit.y);
    }
    clipboard_ = {};
    for (TPudUnit unit : copied) {
        unit.owner &= static_cast<std::uint8_t>(~kOwnerSelectedBit);
        unit.x = static_cast<std::uint16_t>(unit.x - minX);
        unit.y = static_cast<std::uint16_t>(unit.y - minY);
        const auto [w, h] = map_.UnitTileSize(unit.type);
        clipboard_.MaxX = std::max(clipboard_.MaxX, unit.x + w - 1);
        clipboard_.MaxY = std::max(clipboard_.MaxY, unit.y + h - 1);
        clipboard_.Units.push_back(unit);
    }
    view_.MenusChanged();
}

void TMapEditor::Cut() {
    Copy();
    DeleteSelected(true);
}

void TMapEditor::Transform(TUnitTransform transform) {
    auto flip = [&](TPudUnit& u) {
        const int w = map_.UnitTileSize(u.type).first;
        u.x = static_cast<std::uint16_t>(clipboard_.MaxX - u.x - w + 1);
    };
    auto mirror = [&](TPudUnit& u) {
        const int h = map_.UnitTileSize(u.type).second;
        u.y = static_cast<std::uint16_t>(clipboard_.MaxY - u.y - h + 1);
    };
    auto rotate = [&](TPudUnit& u) {
        const int w = map_.UnitTileSize(u.type).first;
        const int x = u.x;
        u.x = static_cast<std::uint16_t>(clipboard_.MaxY - u.y - w + 1);
        u.y = static_cast<std::uint16_t>(x);
    };
    for (TPudUnit& unit : clipboard_.Units) {
        switch (transform) {
        case TUnitTransform::Flip:
            flip(unit);
            break;
        case TUnitTransform::Mirror:
            mirror(unit);
            break;
        case TUnitTransform::Rotate90:
            rotate(unit);
            break;
        case TUnitTransform::Rotate180:
            flip(unit);
            mirror(unit);
            break;
        case TUnitTransform::Rotate270:
            flip(unit);
            mirror(unit);
            rotate(unit);
            break;
        }
    }
    if (transform == TUnitTransform::Rotate90 || transform == TUnitTransform::Rotate270)
        std::swap(clipboard_.MaxX, clipboard_.MaxY);
    view_.InvalidateMap({});
}

bool TMapEditor::HeroesExist() const {
    return std::any_of(map_.Units.begin(), map_.Units.end(), [](const TPudUnit& u) {
        return std::any_of(kHeroCounterparts.begin(), kHeroCounterparts.end(),
                           [&](const auto& h) { return h.first == u.type; });
    });
}

void TMapEditor::ChangeHeroes() {
    if (dialogs_.MessageDlg("Change all Warcraft Expansion Heroes to their normal counterparts?",
                            TMsgDlgType::mtConfirmation,
                            TMsgDlgButtons::mbYesNo) != TModalResult::mrYes)
        return;
    TakeSnapshot("Changing Heroes");
    for (TPudUnit& unit : map_.Units) {
        for (const auto& [hero, counterpart] : kHeroCounterparts) {
            if (unit.type != hero)
                continue;
            int type = counterpart;
            const int race = map_.SIDE[static_cast<std::size_t>(unit.Player())];
            if (race == 0 && type % 2 == 1)
                --type;
            else if (race == 1 && type % 2 == 0)
                ++type;
            unit.type = static_cast<std::uint8_t>(type);
            InvalidateUnit(unit);
            break;
        }
    }
    view_.MenusChanged();
    SetModified(true);
}

void TMapEditor::StartLocationCleanUp(bool tell) {
    std::array<int, 16> count{};
    for (const TPudUnit& unit : map_.Units)
        if (IsStartLocation(unit.type))
            ++count[static_cast<std::size_t>(unit.Player())];
    bool wrong = false;
    for (int owner = 0; owner < 16; ++owner)
        wrong = wrong || (owner <= 7 ? count[static_cast<std::size_t>(owner)] > 1
                                     : count[static_cast<std::size_t>(owner)] > 0);
    if (!wrong)
        return;
    if (tell)
        dialogs_.MessageDlg(
            "There are too many start locations for one player. All but one will be deleted.",
            TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
    std::array<bool, 16> seen{};
    std::erase_if(map_.Units, [&](const TPudUnit& unit) {
        if (!IsStartLocation(unit.type))
            return false;
        const int owner = unit.Player();
        if (owner > 7 || seen[static_cast<std::size_t>(owner)])
            return true;
        seen[static_cast<std::size_t>(owner)] = true;
        return false;
    });
    view_.InvalidateMap({});
    view_.MiniMapRepaint();
}

void TMapEditor::AdjustUnitRaces() {
    for (TPudUnit& unit : map_.Units) {
        const int owner = unit.Player();
        if (owner > 7 && owner != kNeutral)
            continue;
        const int type = TypeForRace(unit.type, map_.SIDE[static_cast<std::size_t>(owner)]);
        if (type != unit.type) {
            unit.type = static_cast<std::uint8_t>(type);
            InvalidateUnit(unit);
        }
    }
}

bool TMapEditor::ReplaceWalls(int p) {
    const int race = map_.SIDE[static_cast<std::size_t>(p & 15)];
    if (race != 0 && race != 1)
        return false;
    const bool toOrc = race == 1;
    auto isHumanWall = [](std::uint16_t t) {
        return (t >> 4) == 9 || (t >> 4) == 11 || (t >> 8) == 8;
    };
    auto isOrcWall = [](std::uint16_t t) {
        return (t >> 4) == 10 || (t >> 4) == 12 || (t >> 8) == 9;
    };
    bool asked = false, replaced = false;
    for (std::uint16_t y = 0; y < map_.Height(); ++y) {
        for (std::uint16_t x = 0; x < map_.Width(); ++x) {
            if (map_.getOILM(x, y) != 0xF8 + p)
                continue;
            const std::uint16_t tile = map_.getMTXM(x, y);
            if (!(toOrc ? isHumanWall(tile) : isOrcWall(tile)))
                continue;
            if (!asked) {
                asked = true;
                const std::string text = toOrc ? "Replace all of Player " + std::to_string(p + 1) +
                                                     "'s Human Walls with Orc Walls ?"
                                               : "Replace all of Player " + std::to_string(p + 1) +
                                                     "'s Orc Walls with Human Walls ?";
                if (dialogs_.MessageDlg(text, TMsgDlgType::mtConfirmation,
                                        TMsgDlgButtons::mbYesNo) != TModalResult::mrYes)
                    return false;
            }
            const int step = tile < 256 ? 16 : 256;
            map_.setMTXM(x, y, static_cast<std::uint16_t>(toOrc ? tile + step : tile - step));
            const std::uint16_t sqm = map_.getSQM(x, y);
            if ((sqm & 0x89) == 0x89)
                map_.setSQM(x, y,
                            static_cast<std::uint16_t>((sqm & 0xFF00) | (toOrc ? 0x8D : 0x89)));
            InvalidateTiles({x, y, x + 1, y + 1});
            replaced = true;
        }
    }
    return replaced;
}

// ---- status ----

void TMapEditor::UpdateStatus() {
    selectedCount_ = 0;
    selectedOwners_ = 0;
    for (const TPudUnit& unit : map_.Units) {
        if (!unit.Selected())
            continue;
        ++selectedCount_;
        selectedOwners_ = static_cast<std::uint16_t>(selectedOwners_ | (1u << unit.Player()));
    }
    view_.StatusChanged(StatusText());
    view_.MenusChanged();
}

std::string TMapEditor::StatusText() const {
    int count = 0;
    std::uint16_t owners = 0;
    const TPudUnit* last = nullptr;
    for (const TPudUnit& unit : map_.Units) {
        if (!unit.Selected())
            continue;
        ++count;
        owners = static_cast<std::uint16_t>(owners | (1u << unit.Player()));
        last = &unit;
    }
    std::string text;
    if (owners & 0xFF) {
        text = "Player: ";
        for (int owner = 0; owner < 8; ++owner)
            if (owners & (1u << owner))
                text += std::to_string(owner + 1) + ",";
        text.pop_back();
    }
    if (count == 1) {
        if (owners != (1u << kNeutral))
            text += "; ";
        const int type = last->type;
        if (type == 103)
            text += "Human Wall (as unit)";
        else if (type == 104)
            text += "Orc Wall (as unit)";
        else if (type < 105)
            text += map_.UnitText(type + 1);
        if (type == 86 || type == 87 || type == kOilPatch)
            text += "(Oil Amount: " + std::to_string(last->value * 2500) + ")";
        else if (type == kGoldMine)
            text += "(Gold Amount: " + std::to_string(last->value * 2500) + ")";
        else if (type < kMobileUnitTypes)
            text += last->value != 0 ? "(Passive)" : "(Active)";
    } else if (count > 1) {
        text += "   [" + std::to_string(count) + " Units selected]";
    }
    return text;
}

std::string TMapEditor::MapStatsText() const {
    std::array<int, 16> units{}, selected{};
    int marked = 0;
    for (const TPudUnit& unit : map_.Units) {
        ++units[static_cast<std::size_t>(unit.Player())];
        if (unit.Selected()) {
            ++selected[static_cast<std::size_t>(unit.Player())];
            ++marked;
        }
    }
    std::string text = "NumUnits: " + std::to_string(map_.Units.size()) + "\n";
    for (int owner = 0; owner < 16; ++owner)
        if (units[static_cast<std::size_t>(owner)] > 0)
            text += Format("  Player %2d: %d", owner + 1, units[static_cast<std::size_t>(owner)]) +
                    "\n";
    text += "\n";
    text += Format("NumSelected: %d (counted: %d)", selectedCount_, marked) + "\n";
    for (int owner = 0; owner < 16; ++owner)
        if (selected[static_cast<std::size_t>(owner)] > 0)
            text +=
                Format("  Player %2d: %d", owner + 1, selected[static_cast<std::size_t>(owner)]) +
                "\n";
    text += "\n";
    text += clipboard_.Empty() ? std::string("Copied Units: none")
                               : "Copied Units: " + std::to_string(clipboard_.Units.size());
    return text;
}

// ---- undo ----

void TMapEditor::TakeSnapshot(const std::string& action) {
    if (!map_.HasMap())
        return;
    // Every unit is kept, also beyond the 600 the editor places itself, so that an undo never
    // drops units a file brought along.
    snapshot_ =
        TUndoSnapshot{action, map_.MtxmLayer(), map_.SqmLayer(), map_.OilmLayer(), map_.Units};
    view_.MenusChanged();
}

void TMapEditor::Undo() {
    if (!snapshot_ || !map_.HasMap())
        return;
    const TUndoSnapshot& s = *snapshot_;
    for (std::uint16_t y = 0; y < map_.Height(); ++y) {
        for (std::uint16_t x = 0; x < map_.Width(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * map_.Width() + x;
            if (i >= s.Tiles.size())
                continue;
            map_.setMTXM(x, y, s.Tiles[i]);
            map_.setSQM(x, y, s.Movement[i]);
            map_.setOILM(x, y, s.Oil[i]);
        }
    }
    map_.Units = s.Units;
    map_.PrepareUnitPictures();
    snapshot_.reset();
    view_.InvalidateMap({});
    view_.MiniMapRebuild();
    UpdateStatus();
}

void TMapEditor::StageSnapshot(const std::string& action) {
    stagedSnapshot_.reset();
    if (!map_.HasMap())
        return;
    stagedSnapshot_ =
        TUndoSnapshot{action, map_.MtxmLayer(), map_.SqmLayer(), map_.OilmLayer(), map_.Units};
}

void TMapEditor::CommitStagedSnapshot() {
    if (!stagedSnapshot_)
        return;
    snapshot_ = std::move(stagedSnapshot_);
    stagedSnapshot_.reset();
    view_.MenusChanged();
}

void TMapEditor::WithdrawSnapshot() {
    snapshot_.reset();
    view_.MenusChanged();
}

void TMapEditor::ForgetSnapshot() {
    snapshot_.reset();
    view_.MenusChanged();
}

std::string TMapEditor::UndoCaption() const {
    return snapshot_ ? "&Undo " + snapshot_->Action : std::string("&Undo");
}

void TMapEditor::ResetForNewScenario() {
    ForgetSnapshot();
    DeselectAll();
    terrainSelection_.reset();
    rubberBand_.reset();
    pointerFrame_.reset();
    player_ = 0;
    stroke_.EndStroke();
    ChooseSelectTool();
    UpdateStatus();
}

void TMapEditor::SetModified(bool modified) {
    if (modified)
        CommitStagedSnapshot(); // the first change of a mouse action makes it undoable
    if (modified_ == modified)
        return;
    modified_ = modified;
    view_.CaptionChanged();
}

// ---- file commands ----

bool RunSaveChecks(TMapData& map, TUserDialogs& dialogs) {
    auto fail = [&](const std::string& text) {
        ShowError(dialogs, text);
        return false;
    };
    if (map.Units.empty())
        return fail("The map is empty. Place one or more units and then try saving again.");
    if (std::none_of(map.OWNR.begin(), map.OWNR.begin() + 8, [](std::uint8_t c) { return c == 5; }))
        return fail("There are no human controlled players. Please select Player Properties in the "
                    "Player menu, set one of "
                    "the player's controller to human and then try saving again");
    std::array<int, 8> units{};
    std::array<bool, 8> start{}, others{};
    for (const TPudUnit& unit : map.Units) {
        const int owner = unit.Player();
        if (owner > 7)
            continue;
        ++units[static_cast<std::size_t>(owner)];
        (IsStartLocation(unit.type) ? start : others)[static_cast<std::size_t>(owner)] = true;
    }
    for (std::size_t p = 0; p < 8; ++p) {
        if (others[p] && !start[p])
            return fail("There is no start location for Player " + std::to_string(p + 1) + " !");
        const std::uint8_t c = map.OWNR[p];
        if (start[p] && c != 2 && !(c >= 4 && c <= 7))
            map.OWNR[p] = 5;
        if (!start[p])
            map.OWNR[p] = 3;
    }
    int players = 0;
    for (std::size_t p = 0; p < 8; ++p)
        players += start[p] || others[p];
    // With no player owning units there is no limit to exceed.
    if (players > 0) {
        const int limit = kMaxUnits / players;
        for (std::size_t p = 0; p < 8; ++p)
            if (units[p] > limit)
                return fail("Player " + std::to_string(p + 1) +
                            " has too many units! Please remove " +
                            std::to_string(units[p] - limit) + " of them.");
    }
    for (std::size_t p = 8; p < 15; ++p)
        map.OWNR[p] = 3;
    map.OWNR[15] = 2;
    return true;
}

bool InvalidPositionCheck(TMapData& map, TMapEditor& editor, TUserDialogs& dialogs,
                          bool withCancel) {
    const bool allowed = editor.Placement().AllowIllegalPositions;
    editor.Placement().AllowIllegalPositions = false;
    const TPlacementOptions options = editor.Placement();
    bool completed = true;
    for (std::size_t i = 0; i < map.Units.size();) {
        const TPudUnit& unit = map.Units[i];
        if (IsValidUnitPosition(map, options, unit.type, unit.x, unit.y, &unit, unit.Player())) {
            ++i;
            continue;
        }
        const std::string text = "The " + map.UnitText(unit.type + 1) + " at (" +
                                 std::to_string(unit.x) + "," + std::to_string(unit.y) +
                                 ") is at an invalid position. Delete it ?";
        const int answer = dialogs.MyMessage(
            "Warning", text, withCancel ? "&Yes|&No|N&o to all|&Cancel" : "&Yes|&No|N&o to all",
            withCancel ? 3 : 1, 0);
        if (answer == 0) {
            editor.DeselectAll();
            map.Units[i].owner |= kOwnerSelectedBit;
            editor.DeleteSelected(false);
            editor.SetModified(true);
            continue; // the next unit moved into this place
        }
        if (answer == 2)
            break;
        // Closing the box without a button means Cancel where the box offers one.
        if (withCancel && (answer == 3 || answer < 0)) {
            completed = false;
            break;
        }
        ++i;
    }
    editor.Placement().AllowIllegalPositions = allowed;
    return completed;
}

namespace {

// File names are compared as the file system compares them: letter case counts on Linux.
bool SameFileName(const std::string& a, const std::string& b) {
#ifdef _WIN32
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
#else
    return a == b;
#endif
}

} // namespace

void UpdateRecentFiles(std::array<std::string, 10>& entries, const std::string& file) {
    std::size_t position = entries.size(); // absent
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (SameFileName(entries[i], file)) {
            position = i;
            break;
        }
    for (std::size_t j = std::min(position, entries.size() - 1); j >= 1; --j)
        entries[j] = entries[j - 1];
    entries[0] = file;
}

std::array<std::string, 10> RecentFileCaptions(const std::array<std::string, 10>& entries,
                                               const std::string& file) {
    std::array<std::string, 10> captions;
    const std::string directory = std::filesystem::path(file).parent_path().string();
    for (std::size_t j = 0; j < entries.size(); ++j) {
        if (entries[j].empty())
            continue;
        const std::filesystem::path path(entries[j]);
        const bool sameDirectory = SameFileName(path.parent_path().string(), directory);
        captions[j] = RecentFileCaption(static_cast<int>(j) + 1,
                                        sameDirectory ? path.filename().string() : entries[j]);
    }
    return captions;
}

bool SaveChangesQuestion(bool modified, const std::string& fileName, TUserDialogs& dialogs,
                         const std::function<bool()>& save) {
    if (!modified)
        return true;
    const std::string name =
        fileName.empty() ? std::string("Map") : std::filesystem::path(fileName).filename().string();
    switch (dialogs.MessageDlg("Save changes to " + name + "?", TMsgDlgType::mtWarning,
                               TMsgDlgButtons::mbYesNoCancel)) {
    case TModalResult::mrYes:
        return save();
    case TModalResult::mrNo:
        return true;
    default:
        return false;
    }
}

} // namespace tarnwick
