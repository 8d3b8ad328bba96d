#pragma once

#include "scenario/PudUnit.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/LargePages.h"

namespace tarnwick {

class TMapData;
struct TUnitGfx;

// A true-colour picture, 0xFFRRGGBB per pixel, rows from top to bottom.
struct TRgbImage {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t, TLargePageAllocator<std::uint32_t>> Pixels;
    void Resize(int width, int height) {
        Width = width;
        Height = height;
        Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                      0xFF000000u);
    }
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// What the map view shows.
struct TViewOptions {
    bool MovementGrid = false;
    bool MarkSpecialUnits = true;
    bool ShowFlying = true;
    bool ShowNonFlying = true;
    bool ShowBuildings = true;
    // The 256-colour compatibility mode: every unit pixel composed from the sprite and its mask
    // on the spot. Slow; the pixels are the same.
    bool PaletteMode = false;
    // The white frame around selected units (pictures to share leave it out).
    bool SelectionFrames = true;
};

// A text the view writes over a unit: its top-left corner in the picture, on white.
struct TUnitMark {
    int X, Y;
    std::string Text;
};

// Where a unit's picture and selection box lie, in map pixels.
struct TUnitPlacement {
    int Left, Top, Width, Height; // the picture rectangle
    int Frame;                    // the stored facing drawn
    bool Mirrored;
    int BoxLeft, BoxTop, BoxWidth, BoxHeight;
};

// The geometry of a unit's picture: centred on its footprint, facings 5-7 mirrored.
TUnitPlacement PlaceUnitPicture(const TMapData& map, const TPudUnit& unit, const TUnitGfx& gfx);

// The palette index a player-coloured sprite pixel takes for an owner.
std::uint8_t PlayerColorIndex(std::uint8_t index, int owner);

// The colour of the movement grid for a movement value's low byte.
std::uint32_t MovementGridColor(std::uint16_t sqm);

// Draws map rectangles as the map view shows them: tiles, the movement grid, buildings, then
// mobile units, and the frames of selected units; the texts of special units are handed back
// for the caller to write. One renderer serves the editor's view and the command line.
class TMapRenderer {
public:
    // Draws the map pixels (left, top) .. (left + width, top + height) into `out`, whose pixel
    // (0, 0) is map pixel (left, top). Loads missing unit pictures.
    void Render(const TMapData& map, int left, int top, int width, int height,
                const TViewOptions& options, TRgbImage& out,
                std::vector<TUnitMark>* marks = nullptr);

    // The same at another scale (see ViewZoom.h): 1 / 2^shift for shift 1 to 3 (50 %, 25 %,
    // 12.5 %), 2^-shift for shift -1 and -2 (200 %, 400 %). The rectangle is in pixels of the
    // scaled map. Smaller: tiles come from pictures scaled once per tileset (each pixel the
    // average of the pixels it stands for), units are sampled. Larger: each map pixel becomes a
    // square, no smoothing; frames grow with it and marks stand at their scaled places.
    void RenderScaled(const TMapData& map, int left, int top, int width, int height, int shift,
                      const TViewOptions& options, TRgbImage& out,
                      std::vector<TUnitMark>* marks = nullptr);

    // A type's picture for an owner as a unit placed on the map shows it, cut to the frame
    // drawn; transparent pixels are 0. Empty (0 x 0) when the type's pictures are not loaded.
    void UnitPortrait(const TMapData& map, int type, int owner, TRgbImage& out);

    // Forgets cached tiles and pictures (new tileset or era).
    void Invalidate();

private:
    void PrepareTiles(const TMapData& map);
    void DrawTiles(const TMapData& map, int left, int top, int shift, const TViewOptions& options,
                   TRgbImage& out);
    void DrawUnits(const TMapData& map, int left, int top, const TViewOptions& options,
                   TRgbImage& out, std::vector<TUnitMark>* marks, bool buildings);
    void DrawUnit(const TMapData& map, const TPudUnit& unit, const TUnitGfx& gfx, int left, int top,
                  TRgbImage& out);
    void DrawUnitPixelByPixel(const TMapData& map, const TPudUnit& unit, const TUnitGfx& gfx,
                              int left, int top, TRgbImage& out);
    // The magnified drawing: the map pixels at 100 %, each made a square of 2^-shift pixels.
    void RenderMagnified(const TMapData& map, int left, int top, int width, int height, int shift,
                         const TViewOptions& options, TRgbImage& out,
                         std::vector<TUnitMark>* marks);
    // The scaled drawing: tiles from the scaled pictures, units sampled every 2^shift pixels.
    const std::vector<std::uint32_t>& ScaledTiles(int shift);
    void DrawUnitsScaled(const TMapData& map, int left, int top, int shift,
                         const TViewOptions& options, TRgbImage& out, std::vector<TUnitMark>* marks,
                         bool buildings);

    const void* tilesSource_ = nullptr;
    unsigned tilesGeneration_ = 0;
    std::array<std::uint32_t, 256> colors_{};
    std::vector<std::uint32_t> tiles_; // TilesBmp in true colour
    std::vector<int> tileRow_;         // the row of each tile number's picture in tiles_
    std::array<std::vector<std::uint32_t>, 4> scaledTiles_; // tiles_ at 1 / 2^shift
    // Unit pictures in true colour for an owner, transparent pixels 0; by type, owner, frame
    // and graphics number.
    const std::vector<std::uint32_t>& Sprite(const TUnitGfx& gfx, int type, int owner, int frame);
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> sprites_;
    TRgbImage magnifySource_; // the 100 % pixels a magnified picture is made of
    int tileRows_ = 0;
};

bool UnitShown(const TMapData& map, int type, const TViewOptions& options);

} // namespace tarnwick
