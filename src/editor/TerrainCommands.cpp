/*
 * Terrain commands for the map editor: a tile selection, a clipboard copied from it, and the fill,
 * decorate and paste actions that write back into the map the editor holds. The selection is a
 * rectangle with right and bottom exclusive, while TCopiedArea, FillSelection and the decorate
 * options take inclusive corners, so each hand-over subtracts one. Paste and Fill go through a
 * TSymmetricStep, which calls the lambda once for each map image and returns the changed
 * rectangles from Finish. TerrainChanged then has the unit commands delete units the new terrain
 * made illegal. Fill and Decorate each open a named TTransaction for their edit.
 */
#include "editor/TerrainCommands.h"

#include "terrain/TerrainJoins.h"

#include "editor/MapEditor.h"
#include "scenario/MapData.h"
#include "terrain/FillSelection.h"

#include <algorithm>
#include <array>

namespace tarnwick {

namespace {

// The cell nearest to (x, y) on the map.
std::pair<int, int> InsideCell(const TMapData& map, int x, int y) {
    // The map must be at least one cell wide and high, since std::clamp needs the low bound not
    // above the high one; on a 64-wide map x = 70 gives 63 and x = -3 gives 0.
    return {std::clamp(x, 0, map.Width() - 1), std::clamp(y, 0, map.Height() - 1)};
}

} // namespace

TTerrainCommands::TTerrainCommands(TMapEditor& editor) : editor_(editor) {}
TTerrainCommands::~TTerrainCommands() = default;

void TTerrainCommands::SelectAll() {
    editor_.Tools().ChooseSelectTerrainTool();
    // Right and bottom are exclusive, so a 128 by 128 map gives {0, 0, 128, 128}.
    SetSelection(TRect{0, 0, editor_.Map().Width(), editor_.Map().Height()});
    editor_.View().InvalidateMap({});
}

std::optional<std::pair<int, int>> TTerrainCommands::SelectFirstUnjoined() {
    const std::vector<TUnjoined> unjoined = UnjoinedTerrain(editor_.Map());
    if (unjoined.empty()) {
        editor_.View().Notice("The terrain joins everywhere.");
        return std::nullopt;
    }
    // Only the front of the list is selected; the rest only add to the count in the notice.
    const TUnjoined& first = unjoined.front();
    editor_.Tools().ChooseSelectTerrainTool();
    // A one-cell rectangle: the cell (5, 7) gives {5, 7, 6, 8}.
    SetSelection(TRect{first.X, first.Y, first.X + 1, first.Y + 1});
    editor_.View().InvalidateMap({});
    editor_.View().MenusChanged();
    const std::size_t count = unjoined.size();
    // The count picks the wording: 1 gives "1 place where ...", 3 gives "3 places where ...".
    editor_.View().Notice(std::to_string(count) +
                          (count == 1 ? " place where the terrain does not join"
                                      : " places where the terrain does not join") +
                          "; the first is selected: " + UnjoinedText(first));
    return std::pair{first.X, first.Y};
}

void TTerrainCommands::SetSelection(std::optional<TRect> selection) {
    // Stored as given, with no check against the map size; Copy checks the bounds again before it
    // reads.
    selection_ = selection;
    editor_.Status().UpdateStatus();
}

void TTerrainCommands::ClearSelection() {
    // The clipboard is dropped below, and PasteAt does nothing without it, so the paste tool is
    // left for the select tool.
    if (editor_.Tools().Tool() == etPasteTerrain)
        editor_.Tools().ChooseSelectTerrainTool();
    clipboard_.reset();
    selection_.reset();
    editor_.View().InvalidateMap({});
    editor_.Status().UpdateStatus(); // and the menus
}

void TTerrainCommands::Copy() {
    if (!selection_)
        return;
    const TMapData& map = editor_.Map();
    const TRect& s = *selection_;
    // On a 64 by 64 map, {60, 0, 65, 4} is refused because Right 65 exceeds the width 64.
    if (s.Empty() || s.Left < 0 || s.Top < 0 || s.Right > map.Width() || s.Bottom > map.Height())
        return; // never read outside the map
    // Inclusive corners: the selection {2, 3, 5, 6} copies columns 2 to 4 and rows 3 to 5.
    clipboard_ = std::make_unique<TCopiedArea>(map, s.Left, s.Top, s.Right - 1, s.Bottom - 1);
    editor_.View().MenusChanged();
}

void TTerrainCommands::Transform(TClipboardTransform transform) {
    if (!clipboard_)
        return;
    switch (transform) {
    case TClipboardTransform::Flip:
        clipboard_->Flip(true, false);
        break;
    case TClipboardTransform::Mirror:
        clipboard_->Flip(false, true);
        break;
    case TClipboardTransform::Rotate90:
        clipboard_->Rotate();
        break;
    case TClipboardTransform::Rotate180:
        clipboard_->Flip(true, true);
        break;
    // A quarter turn followed by the half turn that flipping both ways gives, three quarters in
    // all.
    case TClipboardTransform::Rotate270:
        clipboard_->Rotate();
        clipboard_->Flip(true, true);
        break;
    }
    editor_.View().InvalidateMap({});
}

// The pasted area and its images, each turned with its image.
void TTerrainCommands::PasteAt(int left, int top) {
    if (!clipboard_)
        return;
    TMapData& map = editor_.Map();
    // The outline may reach past the map edge; only its centre is clamped below.
    const TTileRect outline{left, top, left + clipboard_->Width(), top + clipboard_->Height()};
    // The source cell is the outline's centre pulled onto the map: a 4 by 4 area at (62, 10) on a
    // 64-wide map has centre (64, 12), clamped to (63, 12).
    const auto [sourceX, sourceY] =
        InsideCell(map, (outline.Left + outline.Right) / 2, (outline.Top + outline.Bottom) / 2);
    TSymmetricStep step(map, editor_.Symmetry, sourceX, sourceY);
    step.AtEachImage([&](std::size_t, const TMapImage& image) {
        if (image.Identity())
            return clipboard_->Paste(map, outline.Left, outline.Top, AdjustEdges);
        // A copy is turned so that the clipboard itself stays unturned for the other images and
        // for later pastes.
        TCopiedArea turned = *clipboard_;
        TurnArea(turned, image);
        // Each image pastes at the outline's rectangle as mapped by that image, not at the
        // outline.
        const TTileRect at = ImageRect(image, map.Width(), map.Height(), outline);
        return turned.Paste(map, at.Left, at.Top, AdjustEdges);
    });
    TerrainChanged(step.Finish());
}

// The rectangles changed: units made illegal there are removed.
void TTerrainCommands::TerrainChanged(const std::vector<TTileRect>& rects) {
    // The rectangles only tell whether anything changed; with none, the units are left alone.
    if (rects.empty())
        return;
    editor_.Units().BeginTerrainChange();
    editor_.Units().DeleteIllegalUnits();
}

void TTerrainCommands::Decorate(TDecorateOptions options, bool onlySelection) {
    TMapData& map = editor_.Map();
    TTileRect area{0, 0, map.Width(), map.Height()};
    if (onlySelection && selection_) {
        const TRect& s = *selection_;
        // Inclusive corners for the options, exclusive for the step: the selection {10, 10, 20,
        // 15} gives {10, 10, 19, 14} and {10, 10, 20, 15}.
        options.Selection = std::array<int, 4>{s.Left, s.Top, s.Right - 1, s.Bottom - 1};
        area = {s.Left, s.Top, s.Right, s.Bottom};
    }
    TTransaction transaction(editor_.Document(), "Decorating Terrain");
    // Decorations are random: the source part's are the images' too.
    TSymmetricStep step(map, editor_.Symmetry, area.Left, area.Top);
    DecorateTerrain(map, options);
    step.Changed(area);
    step.Finish();
}

// Fills the selection and its images.
void TTerrainCommands::Fill(std::optional<std::uint16_t> movement) {
    TEditTools& tools = editor_.Tools();
    // With no value given, the movement tool fills with its own brush value, so Fill then writes
    // movement, not terrain.
    if (!movement && tools.Tool() == etMovement)
        movement = tools.MovementBrush();
    if (!selection_)
        return;
    TMapData& map = editor_.Map();
    TTransaction transaction(editor_.Document(), "Filling Terrain");
    TFillBrush fill;
    fill.Terrain = tools.Brush();
    fill.Terrain.Player = static_cast<std::uint8_t>(editor_.Units().CurrentPlayer());
    fill.Movement = movement;
    fill.RememberedFiller = tools.FillerVariant();
    const TTileRect selection{selection_->Left, selection_->Top, selection_->Right,
                              selection_->Bottom};
    // The step covers the movement layer when a movement value is filled, otherwise the terrain
    // layer.
    TSymmetricStep step(map, editor_.Symmetry, selection.Left, selection.Top,
                        movement ? TSymmetricLayers::Movement : TSymmetricLayers::Terrain);
    step.AtEachImage([&](std::size_t, const TMapImage& image) {
        const TTileRect s = ImageRect(image, map.Width(), map.Height(), selection);
        TFillBrush turned = fill;
        // Only a custom brush tile is mapped for the image; other brushes keep the tile as it is.
        if (fill.Terrain.CustomBrush)
            turned.Terrain.Tile = ImageTile(map, image, fill.Terrain.Tile);
        // FillSelection takes inclusive corners, hence the subtraction of one from right and
        // bottom.
        return FillSelection(map, s.Left, s.Top, s.Right - 1, s.Bottom - 1, turned, AdjustEdges);
    });
    TerrainChanged(step.Finish());
}

} // namespace tarnwick
