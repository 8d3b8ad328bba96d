/*
 * Stands in for the screen: every request the editing core makes is stored in a public field,
 * either as a counter, a rectangle list, the latest status or pointer text, or the units whose
 * dialogs were asked for, so tests assert on the fields directly. Scroll position and view size
 * are plain fields a test may set before acting, 640 x 480 unless changed.
 */
#pragma once

#include "editor/EditorView.h"

#include <string>
#include <vector>

namespace tarnwick::testing {

// Records what the editing core asks of the screen.
class TRecordingView : public TEditorView {
public:
    int scrollX = 0, scrollY = 0, width = 640, height = 480;
    int invalidations = 0, minimapUpdates = 0, minimapRebuilds = 0, minimapRepaints = 0,
        captionChanges = 0;
    std::vector<TRect> invalidated;
    std::string status, pointer;
    std::vector<std::size_t> unitDialogs;

    int ScrollX() const override { return scrollX; }
    int ScrollY() const override { return scrollY; }
    int ViewWidth() const override { return width; }
    int ViewHeight() const override { return height; }
    // Every step moves: tests that must not scroll make the view as large as the map.
    bool ScrollBy(int dx, int dy) override {
        scrollX += dx;
        scrollY += dy;
        return true;
    }
    void InvalidateMap(const TRect& rect) override {
        ++invalidations;
        invalidated.push_back(rect);
    }
    void MiniMapUpdateCells(const TTileRect&) override { ++minimapUpdates; }
    void MiniMapRebuild() override {
        // A rebuild also counts as an update, so minimapUpdates covers cell updates and rebuilds
        // together.
        ++minimapUpdates;
        ++minimapRebuilds;
    }
    void MiniMapRepaint() override { ++minimapRepaints; }
    void CaptionChanged() override { ++captionChanges; }
    // Only the latest status and pointer texts are kept, not their history.
    void StatusChanged(const std::string& text) override { status = text; }
    void PointerTileChanged(const std::string& text) override { pointer = text; }
    void MenusChanged() override {}
    void UnitDialogRequested(std::size_t unit) override { unitDialogs.push_back(unit); }
};

} // namespace tarnwick::testing
