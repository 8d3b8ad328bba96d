#pragma once

// Symmetric editing: the images of a cell under the map's symmetry, and the step that makes a
// terrain action symmetric. The action runs at every image (each with its turned brush or
// clipboard); then the part of the map the pointer is in is the source: every changed cell's
// images are written as its tile turned with them, and the terrain around is fitted to them.
// The result depends only on the source part, not on the order of the images.

#include "terrain/TileMatching.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick {

class TCopiedArea;
class TMapData;

// EightWay: the four quarter turns and their mirror images across a diagonal, for eight players
// on a square map (Four Ways on another). The random maps use it, keeping the diagonals' cells
// plain; the editor's Symmetry menu does not offer it, since a brush stroke across a diagonal
// cannot always leave a picture there that is its own mirror image.
enum class TSymmetry { None, LeftRight, TopBottom, FourWay, Rotate180, Rotate90, EightWay };

struct TSymmetryName {
    TSymmetry Symmetry;
    const char* Key;     // in the settings file
    const char* Caption; // in the menu
};
inline constexpr std::array<TSymmetryName, 6> kSymmetryNames = {{
    {TSymmetry::None, "none", "&None"},
    {TSymmetry::LeftRight, "leftright", "&Left-Right"},
    {TSymmetry::TopBottom, "topbottom", "&Top-Bottom"},
    {TSymmetry::FourWay, "fourway", "&Four Ways"},
    {TSymmetry::Rotate180, "rotate180", "&Rotate 180"},
    {TSymmetry::Rotate90, "rotate90", "Rotate &90"},
}};
// An unknown key means no symmetry.
TSymmetry SymmetryOfKey(std::string_view key);
const char* SymmetryKey(TSymmetry symmetry);

// One image of the map: the axes swapped (x for y) when `Swap`, then mirrored. A clockwise
// quarter turn is Swap with FlipX; Rotate 180 is FlipX with FlipY.
struct TMapImage {
    bool Swap = false, FlipX = false, FlipY = false;
    bool Identity() const { return !Swap && !FlipX && !FlipY; }
};

// The images of a symmetry on a map of the size, the identity first. Rotate 90 needs a square
// map; on another it is Rotate 180.
std::vector<TMapImage> SymmetryImages(TSymmetry symmetry, int width, int height);
std::pair<int, int> ImageCell(const TMapImage& image, int width, int height, int x, int y);
TTileRect ImageRect(const TMapImage& image, int width, int height, const TTileRect& rect);
// The tile turned with the image; a variant the tileset lacks for the turned shape becomes the
// shape's first.
std::uint16_t ImageTile(const TMapData& map, const TMapImage& image, std::uint16_t tile);
// The copied area turned with the image.
void TurnArea(TCopiedArea& area, const TMapImage& image);

// The part of the map a cell is in: one of the halves, quarters or eighths (the triangles between
// the axes and the diagonals, a diagonal cell in the part above it) whose images are the others.
int SymmetryPart(TSymmetry symmetry, int width, int height, int x, int y);
// Where the view draws the axes: a vertical line at the map's middle column boundary, a
// horizontal one at its middle row boundary.
struct TSymmetryAxes {
    bool Vertical = false, Horizontal = false;
};
TSymmetryAxes SymmetryAxes(TSymmetry symmetry);

// Which layers a symmetric step writes to the images.
enum class TSymmetricLayers { Terrain, Movement };

// One symmetric terrain step: construct before the action, run the action at every image with
// AtEachImage (or change the map once), then Finish.
class TSymmetricStep {
public:
    // The source is the part of the map the cell (sourceX, sourceY) is in.
    TSymmetricStep(TMapData& map, TSymmetry symmetry, int sourceX, int sourceY,
                   TSymmetricLayers layers = TSymmetricLayers::Terrain);

    const std::vector<TMapImage>& Images() const { return images_; }
    // Runs `action(index, image)` for every image, the identity (index 0, the pointer's own)
    // last, so that the pointer's own action has the last word in its part; the changed
    // rectangles it returns are kept.
    template <typename TAction>
    void AtEachImage(TAction&& action) {
        for (std::size_t i = 1; i < images_.size(); ++i)
            changed_.push_back(action(i, images_[i]));
        changed_.push_back(action(std::size_t{0}, images_[0]));
    }
    // A change made without AtEachImage, inside `rect`.
    void Changed(const TTileRect& rect) { changed_.push_back(rect); }
    // Writes the images of the changed cells and fits the terrain around; returns the changed
    // rectangles (one per image and the fitted surroundings).
    std::vector<TTileRect> Finish();

private:
    bool CellChanged(std::size_t index) const;
    std::vector<std::pair<int, int>> SourceCells(bool ownPart) const;
    void WriteImages(const std::vector<std::pair<int, int>>& sources,
                     std::vector<std::pair<std::uint16_t, std::uint16_t>>& written);

    TMapData& map_;
    TSymmetry symmetry_;
    TSymmetricLayers layers_;
    int sourcePart_;
    std::vector<TMapImage> images_;
    std::vector<std::uint16_t> mtxm_, sqm_;
    std::vector<std::uint8_t> oilm_;
    std::vector<TTileRect> changed_;
};

} // namespace tarnwick
