#pragma once

#include "editor/MapRenderer.h"
#include "terrain/TileMatching.h"

#include <algorithm>

#include <cstdint>
#include <vector>

namespace tarnwick {

class TMapData;

// The minimap's picture: the whole map at 1, 2 or 3 pixels per cell, each pixel sampled from
// its cell's tile; units as rectangles in their owner's colour; the main view as a white frame.
class TMiniMap {
public:
    int Scale() const { return scale_; }
    void SetScale(int scale) { scale_ = std::clamp(scale, 1, 3); }
    bool HasPicture() const { return !picture_.empty(); }
    int PictureWidth() const { return width_; }
    // The palette index of a picture pixel.
    std::uint8_t IndexAt(int x, int y) const {
        return picture_[static_cast<std::size_t>(y) * width_ + x];
    }

    void Rebuild(const TMapData& map);
    // Recomputes the pixels of the cells in the rectangle; rebuilds when the picture does not
    // fit the map at the current scale.
    void UpdateCells(const TMapData& map, const TTileRect& cells);
    void Release();

    // The picture with units and the frame of the view (scroll position and size in pixels).
    void Compose(const TMapData& map, int scrollX, int scrollY, int viewWidth, int viewHeight,
                 TRgbImage& out) const;

    // The scroll position that centres the view on the cell under minimap pixel (px, py).
    std::pair<int, int> ScrollForPixel(const TMapData& map, int px, int py, int viewWidth,
                                       int viewHeight) const;

private:
    void ComputeCell(const TMapData& map, int cx, int cy);
    // The sampled pixels of every tile number at the current scale, made once per tileset, so
    // that a cell is one lookup.
    void PrepareSamples(const TMapData& map);

    int scale_ = 1;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> picture_;
    std::vector<std::uint8_t> samples_; // scale x scale pixels per tile number 0..2527
    unsigned samplesGeneration_ = 0;
    int samplesScale_ = 0;
    mutable std::vector<const TPudUnit*> flyers_; // scratch of Compose
};

// How many times the minimap window shows each picture pixel: maps narrower than 64 cells are
// magnified to at least 128 pixels, larger ones shown as they are.
int MiniMapMagnification(int mapWidth, int scale);

// The colour of a unit's rectangle on the minimap.
std::uint32_t MiniMapUnitColor(int type, int owner);

} // namespace tarnwick
