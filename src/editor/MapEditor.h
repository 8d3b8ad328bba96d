#pragma once

#include "editor/MapRenderer.h"
#include "editor/PlacementRules.h"
#include "scenario/PudUnit.h"
#include "terrain/BrushStroke.h"
#include "terrain/CopiedArea.h"
#include "terrain/Decorate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class TMapData;
class TUserDialogs;

enum TEditTool {
    etSelectUnits = 0,
    etTerrain = 1,
    etPlaceUnit = 2,
    etSelectTerrain = 3,
    etPasteTerrain = 4,
    etPasteUnits = 5,
    etMovement = 6,
};

enum class TMouseButton { Left, Right, Middle };

// A rectangle in map pixels or tiles, right and bottom exclusive.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
};

// What the editor logic tells the screen. Tests record the calls.
class TEditorView {
public:
    virtual ~TEditorView() = default;
    // The view's scroll position and size, in pixels.
    virtual int ScrollX() const = 0;
    virtual int ScrollY() const = 0;
    virtual int ViewWidth() const = 0;
    virtual int ViewHeight() const = 0;
    // Moves the view by whole steps (auto-scroll, keys); returns whether it moved.
    virtual bool ScrollBy(int dx, int dy) = 0;
    // A part of the map (map pixels) must be drawn again; an empty rectangle means everything.
    virtual void InvalidateMap(const TRect& pixels) = 0;
    virtual void MiniMapUpdateCells(const TTileRect& cells) = 0;
    virtual void MiniMapRebuild() = 0;
    virtual void MiniMapRepaint() = 0;
    // The caption, status text, pointer tile text and menu states need a refresh.
    virtual void CaptionChanged() = 0;
    virtual void StatusChanged(const std::string& selectionText) = 0;
    virtual void PointerTileChanged(const std::string& text) = 0;
    virtual void MenusChanged() = 0;
    // A right click on a unit that has a value dialog, and Ctrl with several units selected.
    virtual void UnitDialogRequested(std::size_t /*unitIndex*/) {}
    virtual void SelectUnitsRequested() {}
    // The movement tool: the cell under the pointer, and a value picked up with the right button.
    virtual void MovementCellShown(int /*x*/, int /*y*/, std::uint16_t /*sqm*/) {}
    virtual void MovementPickedUp(std::uint16_t /*value*/) {}
};

// The unit clipboard: units relative to (0, 0) and their extent in tiles.
struct TUnitClipboard {
    std::vector<TPudUnit> Units;
    int MaxX = 0, MaxY = 0;
    bool Empty() const { return Units.empty(); }
};

// The one undo snapshot.
struct TUndoSnapshot {
    std::string Action;
    std::vector<std::uint16_t> Tiles, Movement;
    std::vector<std::uint8_t> Oil;
    std::vector<TPudUnit> Units;
};

enum class TUnitTransform { Flip, Mirror, Rotate90, Rotate180, Rotate270 };

// The editing state of the main window and everything the mouse, the keys and the unit
// commands do to the scenario, free of any window system.
class TMapEditor {
public:
    TMapEditor(TMapData& map, TUserDialogs& dialogs, TEditorView& view);

    // Tool choice.
    TEditTool Tool() const { return tool_; }
    void ChooseSelectTool();
    void ChooseSelectTerrainTool();
    void ChooseTerrain(std::uint16_t brushValue);
    void ChooseUnit(int type);
    void ChoosePasteUnitsTool();
    // The custom brush: the picked tile becomes the terrain brush, walls placed exactly.
    void ChooseCustomTile(std::uint16_t tile);
    // The movement brush paints movement values; its value is set by the movement window.
    void ChooseMovementTool();
    std::uint16_t MovementBrush = 0;
    bool MovementPicked = false;
    int CurrentUnitType() const { return unitType_; }
    TBrushSettings& Brush() { return brush_; }
    // Whether Filler and Random make sense for the current brush value.
    bool FillerAvailable() const;

    // The mouse on the map view, in view pixels.
    void MouseDown(TMouseButton button, int x, int y, bool shift, bool ctrl);
    void MouseMove(int x, int y, bool shift, bool ctrl);
    void MouseUp(TMouseButton button, int x, int y, bool shift, bool ctrl);
    // The idle handler: repeats the last mouse move while auto-scrolling.
    bool AutoScrollPending() const { return autoScrollPending_; }
    void IdleStep();
    // The pointer left the map view (for the toolbar, a menu, another window): its feedback
    // goes.
    void MouseLeave();
    // The frame the view draws at the pointer (map pixels), red when the placement fails.
    std::optional<TRect> PointerFrame() const { return pointerFrame_; }
    bool PointerFrameInvalid() const { return pointerFrameInvalid_; }
    std::optional<TRect> RubberBand() const;
    // The paste preview: the clipboard's origin in tiles, when shown.
    std::optional<std::pair<int, int>> PasteOrigin() const;
    const std::optional<TRect>& TerrainSelection() const { return terrainSelection_; }

    // The terrain clipboard and the selection commands.
    void SelectAllTerrain();
    void ClearTerrainSelection();
    void CopyTerrain();
    void ChoosePasteTerrainTool();
    void TransformTerrain(TUnitTransform transform);
    // Fills the selection with the terrain brush; with `movement` the movement value instead.
    void FillTerrainSelection(std::optional<std::uint16_t> movement = std::nullopt);
    const TCopiedArea* TerrainClipboard() const { return terrainClipboard_.get(); }
    // "Decorate Terrain": the selection is used when the options ask for it.
    void Decorate(TDecorateOptions options, bool onlySelection);
    // The outline of the terrain paste, in tiles (inclusive corners), while the tool is on.
    std::optional<TRect> PasteTerrainOutline() const;
    bool AdjustEdges = true; // "Adjust Edges when pasting/filling Terrain"

    // Players and units.
    int CurrentPlayer() const { return player_; }
    void ChoosePlayer(int player);
    void SelectAll();
    void DeselectAll();
    void DeleteSelected(bool withUndo = true);
    void Copy();
    void Cut();
    void Transform(TUnitTransform transform);
    void ChangeHeroes();
    bool HeroesExist() const;
    // Deletes surplus start locations; with the message when `tell` is set.
    void StartLocationCleanUp(bool tell);
    void AdjustUnitRaces();
    // Converts player p's walls to its race's kind after a question; true when any changed.
    bool ReplaceWalls(int p);
    const TUnitClipboard& Clipboard() const { return clipboard_; }
    int SelectedCount() const { return selectedCount_; }
    std::uint16_t SelectedOwners() const { return selectedOwners_; }
    // Player menu check marks: the owners of the selection, or the current player.
    std::array<bool, 16> PlayerChecks() const;
    std::string StatusText() const;
    std::string MapStatsText() const;
    void UpdateStatus();

    // Options.
    TPlacementOptions& Placement() { return placement_; }
    bool OwnNeutrals = false;
    TViewOptions* ViewOptions = nullptr; // the view's filter, for selection

    // Undo.
    void TakeSnapshot(const std::string& action);
    void Undo();
    void WithdrawSnapshot();
    void ForgetSnapshot();
    bool CanUndo() const { return snapshot_.has_value(); }
    std::string UndoCaption() const;

    // The document changed as a whole (new or opened scenario).
    void ResetForNewScenario();

    // Modified flag.
    bool Modified() const { return modified_; }
    void SetModified(bool modified);

private:
    std::pair<int, int> TileAt(int x, int y) const;
    std::pair<int, int> SnappedTile(int tileX, int tileY, int mapX, int mapY) const;
    bool InsideMap(int tileX, int tileY) const;
    void PaintStep(int tileX, int tileY);
    void PlaceStep(int tileX, int tileY);
    void FinishPlacement(int tileX, int tileY);
    void PasteUnits();
    void PlaceTerrainOutline(int tileX, int tileY, int mapX, int mapY);
    void PasteTerrainStep();
    void MovementStep(int tileX, int tileY);
    void DeleteIllegalUnits();
    void UpdatePasteOrigin(int tileX, int tileY);
    void AutoScroll(int tileX, int tileY);
    void FinishUnitSelection(TMouseButton button, int mapX, int mapY, bool shift, bool ctrl);
    void DeleteIllegalUnitsIn(const TTileRect& rect);
    void DeleteUnits(const std::vector<char>& doomed);
    void ClearFeedback();
    void StageSnapshot(const std::string& action);
    void CommitStagedSnapshot();
    void InvalidateUnit(const TPudUnit& unit);
    void InvalidateTiles(const TTileRect& rect);
    bool Valid(int type, int x, int y, const TPudUnit* self, int owner) const;
    TRect UnitPictureRect(const TPudUnit& unit) const;
    void ForgetStroke();
    void SetTool(TEditTool tool);

    TMapData& map_;
    TUserDialogs& dialogs_;
    TEditorView& view_;
    TEditTool tool_ = etSelectUnits;
    int player_ = 0;
    int unitType_ = 0;
    TBrushSettings brush_;
    TBrushStroke stroke_;
    TPlacementOptions placement_;
    bool leftDown_ = false, rightDown_ = false;
    std::pair<int, int> pointerTile_{-1, -1};
    std::pair<int, int> lastMouse_{0, 0};
    std::optional<std::pair<int, int>> lastPlacementTile_;
    int lastPlacementType_ = -1;
    std::optional<TRect> rubberBand_;
    std::optional<TRect> pointerFrame_;
    bool pointerFrameInvalid_ = false;
    std::optional<TRect> terrainSelection_;
    std::pair<int, int> selectionStart_{0, 0};
    std::unique_ptr<TCopiedArea> terrainClipboard_;
    int terrainAnchor_ = 1;
    std::optional<std::pair<int, int>> terrainOutline_; // top-left tile of the paste outline
    int pasteAnchor_ = 1;
    std::pair<int, int> pasteOrigin_{0, 0};
    bool autoScrollPending_ = false;
    int selectedCount_ = 0;
    std::uint16_t selectedOwners_ = 0;
    TUnitClipboard clipboard_;
    std::optional<TUndoSnapshot> snapshot_;
    std::optional<TUndoSnapshot> stagedSnapshot_; // taken at a press, kept on the first change
    bool modified_ = false;
};

// The player a digit key chooses (1-8 the players, 0 neutral), or none for other digits.
std::optional<int> PlayerOfDigitKey(int digit);

// The file commands' helpers.

// The save checks in order; false after showing the failing check's message.
bool RunSaveChecks(TMapData& map, TUserDialogs& dialogs);

// Asks about each unit at an invalid position with the multi-button box; deletes those the
// user agrees to. Returns false when the user cancelled (only offered when `withCancel`).
bool InvalidPositionCheck(TMapData& map, TMapEditor& editor, TUserDialogs& dialogs,
                          bool withCancel);

// The recent-file list: F moves to the top.
void UpdateRecentFiles(std::array<std::string, 10>& entries, const std::string& file);
// The captions of the recent-file items: the file name alone for entries in F's directory.
std::array<std::string, 10> RecentFileCaptions(const std::array<std::string, 10>& entries,
                                               const std::string& file);

// "Save changes to X?": true when the command may go on; `save` runs the Save command and
// returns whether the document is unmodified afterwards.
bool SaveChangesQuestion(bool modified, const std::string& fileName, TUserDialogs& dialogs,
                         const std::function<bool()>& save);

} // namespace tarnwick
