#pragma once

// The terrain selection and the terrain clipboard: select, copy, turn, paste at the outline,
// fill with the brush or a movement value, decorate. The mouse that drags the selection and
// moves the outline live in the selection and paste tools.

#include "editor/ClipboardTransform.h"
#include "editor/EditorView.h"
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
    // The status bar follows the selection.
    void SetSelection(std::optional<TRect> selection);
    void SelectAll();
    void ClearSelection();
    void Copy();
    void Transform(TClipboardTransform transform);
    // Fills the selection with the terrain brush; with `movement` the movement value instead.
    void Fill(std::optional<std::uint16_t> movement = std::nullopt);
    // "Decorate Terrain": the selection is used when the options ask for it.
    void Decorate(TDecorateOptions options, bool onlySelection);
    const TCopiedArea* Clipboard() const { return clipboard_.get(); }
    bool AdjustEdges = true; // "Adjust Edges when pasting/filling Terrain"

    // Edit > Find Unjoined Terrain: the first cell (row by row) whose tile does not join a
    // neighbour's becomes the selection, and the status bar says how many places there are.
    // Returns that cell, or nothing when the terrain joins everywhere.
    std::optional<std::pair<int, int>> SelectFirstUnjoined();

    // Pastes the copied area with its top-left cell at (left, top), and its images.
    void PasteAt(int left, int top);

private:
    void TerrainChanged(const std::vector<TTileRect>& rects);

    TMapEditor& editor_;
    std::optional<TRect> selection_;
    std::unique_ptr<TCopiedArea> clipboard_;
};

} // namespace tarnwick
