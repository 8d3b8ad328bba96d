#pragma once

// The terrain selection and the terrain clipboard: select, copy, turn, paste at the outline,
// fill with the brush or a movement value, decorate. The mouse that drags the selection and
// moves the outline lives in EditTools.

#include "editor/EditorView.h"
#include "editor/UnitClipboard.h"
#include "terrain/CopiedArea.h"
#include "terrain/Decorate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {

class TMapEditor;

class TTerrainCommands {
public:
    explicit TTerrainCommands(TMapEditor& editor);
    ~TTerrainCommands();

    // The selected tiles (right and bottom exclusive), always on the map.
    const std::optional<TRect>& Selection() const { return selection_; }
    void SetSelection(std::optional<TRect> selection) { selection_ = selection; }
    void SelectAll();
    void ClearSelection();
    void Copy();
    void Transform(TUnitTransform transform);
    // Fills the selection with the terrain brush; with `movement` the movement value instead.
    void Fill(std::optional<std::uint16_t> movement = std::nullopt);
    // "Decorate Terrain": the selection is used when the options ask for it.
    void Decorate(TDecorateOptions options, bool onlySelection);
    const TCopiedArea* Clipboard() const { return clipboard_.get(); }
    bool AdjustEdges = true; // "Adjust Edges when pasting/filling Terrain"

    // The paste outline: where it lies for the pointer and the anchor, and pasting there.
    void PlaceOutline(int tileX, int tileY, int mapX, int mapY);
    // The outline in tiles while the paste tool is on.
    std::optional<TRect> Outline() const;
    void ClearOutline() { outline_.reset(); }
    void PasteAtOutline();
    void ResetAnchor() { anchor_ = 1; }
    void CycleAnchor() { anchor_ = anchor_ == 4 ? 0 : anchor_ + 1; }

private:
    void TerrainChanged(const std::vector<TTileRect>& rects, bool rebuildMiniMap);

    TMapEditor& editor_;
    std::optional<TRect> selection_;
    std::unique_ptr<TCopiedArea> clipboard_;
    int anchor_ = 1;
    std::optional<std::pair<int, int>> outline_; // top-left tile of the paste outline
};

} // namespace tarnwick
