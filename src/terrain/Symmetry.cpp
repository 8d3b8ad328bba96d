/*
 * Works out where a cell, rectangle, tile or copied area goes under each image of a map symmetry,
 * and which part of the map a cell belongs to; it also runs the symmetric step. TSymmetricStep
 * snapshots the three layers when it is constructed. The action then changes the map, and Finish
 * compares the map against that snapshot to find the changed cells and traces them back to the
 * source part. It writes each source cell to its images, refits the terrain around what it wrote,
 * and repeats for the refit's own changes for up to kFittingRounds rounds. If any touched cell
 * still does not meet its neighbours, every returned rectangle is set back to the layers as the
 * action left them.
 */
#include "terrain/Symmetry.h"

#include "scenario/MapData.h"
#include "terrain/CopiedArea.h"

#include <algorithm>

namespace tarnwick {

namespace {

// Rounds of fitting the surroundings and writing the images of what the fitting changed.
constexpr int kFittingRounds = 3;

// Whether the cell has a tile and its right and bottom neighbours match it.
bool FitsNeighbours(const TMapData& map, std::uint16_t x, std::uint16_t y) {
    // A cell with tile 0 never fits. Only the right and bottom sides are checked, because a cell's
    // left and upper sides are its neighbours' right and bottom sides, so scanning every cell
    // covers each join once.
    const std::uint16_t tile = map.getMTXM(x, y);
    if (tile == 0)
        return false;
    TMatchcodes c, n;
    map.GetMatchcodes(tile, c);
    // On the last column or row there is no neighbour, and that side passes. Codes 4 and 5 are the
    // right side and meet the neighbour's left codes 0 and 1; codes 6 and 7 are the bottom side
    // and meet its upper codes 2 and 3.
    if (x + 1 < map.Width()) {
        map.GetMatchcodes(map.getMTXM(static_cast<std::uint16_t>(x + 1), y), n);
        if (c.Code[4] != n.Code[0] || c.Code[5] != n.Code[1])
            return false;
    }
    if (y + 1 < map.Height()) {
        map.GetMatchcodes(map.getMTXM(x, static_cast<std::uint16_t>(y + 1)), n);
        if (c.Code[6] != n.Code[2] || c.Code[7] != n.Code[3])
            return false;
    }
    return true;
}

// Whether every cell of the rectangles, grown by one, fits its neighbours.
bool AllFit(const TMapData& map, const std::vector<TTileRect>& rects) {
    for (const TTileRect& rect : rects) {
        // Growing the rectangle by one on the left and top also checks the joins between its edge
        // cells and the cells outside it, since each cell checks only its right and bottom sides;
        // the bounds are clamped to the map.
        for (int y = std::max(rect.Top - 1, 0); y < std::min(rect.Bottom + 1, int{map.Height()});
             ++y)
            for (int x = std::max(rect.Left - 1, 0); x < std::min(rect.Right + 1, int{map.Width()});
                 ++x)
                if (!FitsNeighbours(map, static_cast<std::uint16_t>(x),
                                    static_cast<std::uint16_t>(y)))
                    return false;
    }
    return true;
}

// Adds a rectangle to the list unless it is empty or there already.
void AddRect(std::vector<TTileRect>& rects, const TTileRect& rect) {
    // Only exact duplicates are dropped, so overlapping rectangles are all kept and a later loop
    // over the list may visit a cell more than once.
    const auto same = [&](const TTileRect& r) {
        return r.Left == rect.Left && r.Top == rect.Top && r.Right == rect.Right &&
               r.Bottom == rect.Bottom;
    };
    if (!rect.Empty() && std::none_of(rects.begin(), rects.end(), same))
        rects.push_back(rect);
}

} // namespace

TSymmetry SymmetryOfKey(std::string_view key) {
    for (const TSymmetryName& name : kSymmetryNames)
        if (key == name.Key)
            return name.Symmetry;
    return TSymmetry::None;
}

const char* SymmetryKey(TSymmetry symmetry) {
    for (const TSymmetryName& name : kSymmetryNames)
        if (name.Symmetry == symmetry)
            return name.Key;
    // A symmetry that is not in the table, such as EightWay, gets the first entry's key and is
    // saved as none.
    return kSymmetryNames[0].Key;
}

// Index 0 is always the identity, because {} leaves all three flags false; AtEachImage and
// WriteImages rely on it coming first. On a non-square map the two checks downgrade the
// quarter-turn symmetries, since swapping the axes there would leave the map.
std::vector<TMapImage> SymmetryImages(TSymmetry symmetry, int width, int height) {
    if (symmetry == TSymmetry::Rotate90 && width != height)
        symmetry = TSymmetry::Rotate180;
    if (symmetry == TSymmetry::EightWay && width != height)
        symmetry = TSymmetry::FourWay;
    switch (symmetry) {
    case TSymmetry::LeftRight:
        return {{}, {false, true, false}};
    case TSymmetry::TopBottom:
        return {{}, {false, false, true}};
    case TSymmetry::FourWay:
        return {{}, {false, true, false}, {false, false, true}, {false, true, true}};
    case TSymmetry::Rotate180:
        return {{}, {false, true, true}};
    case TSymmetry::Rotate90:
        // These are the clockwise quarter turn, the half turn, and then Swap with FlipY, which is
        // the counterclockwise quarter turn.
        return {{}, {true, true, false}, {false, true, true}, {true, false, true}};
    case TSymmetry::EightWay: // the turns, then their mirror images across the diagonal
        return {{},
                {true, true, false},
                {false, true, true},
                {true, false, true},
                {true, false, false},
                {false, true, false},
                {true, true, true},
                {false, false, true}};
    case TSymmetry::None:
        break;
    }
    return {{}};
}

// The swap comes first, then the mirrors against the given width and height. On a 64 x 64 map the
// clockwise turn (Swap, FlipX) takes (10,3) to (3,10) and then to (63-3,10) = (60,10). A cell on
// an axis or a diagonal can map to itself.
std::pair<int, int> ImageCell(const TMapImage& image, int width, int height, int x, int y) {
    if (image.Swap)
        std::swap(x, y);
    if (image.FlipX)
        x = width - 1 - x;
    if (image.FlipY)
        y = height - 1 - y;
    return {x, y};
}

// Maps the first and last cells of the half-open rectangle and rebuilds it from their minimum and
// maximum, since a flip or a swap can reverse the corners. With FlipX on width 64, {0,0,4,2} takes
// (0,0) to (63,0) and (3,1) to (60,1), giving {60,0,64,2}.
TTileRect ImageRect(const TMapImage& image, int width, int height, const TTileRect& rect) {
    if (rect.Empty())
        return rect;
    const auto [x1, y1] = ImageCell(image, width, height, rect.Left, rect.Top);
    const auto [x2, y2] = ImageCell(image, width, height, rect.Right - 1, rect.Bottom - 1);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
}

std::uint16_t ImageTile(const TMapData& map, const TMapImage& image, std::uint16_t tile) {
    std::uint16_t turned = tile;
    if (image.Swap) // swapping the axes is a quarter turn mirrored left to right
        turned = TransformTile(TransformTile(turned, TShapeTransform::Rotate90),
                               TShapeTransform::FlipLeftRight);
    if (image.FlipX)
        turned = TransformTile(turned, TShapeTransform::FlipLeftRight);
    if (image.FlipY)
        turned = TransformTile(turned, TShapeTransform::MirrorTopBottom);
    // Only a tile that actually changed is checked. When the tileset has no megatile for the
    // turned variant, clearing the low four bits keeps the group (tile >> 4) and falls back to its
    // variant 0.
    if (turned != tile && map.Terrain().Megatile(turned) == 0)
        turned = static_cast<std::uint16_t>(turned & 0xFFF0);
    return turned;
}

// Uses the same order as ImageCell and ImageTile: the swap as a rotation followed by a left-right
// flip, then the image's own mirrors.
void TurnArea(TCopiedArea& area, const TMapImage& image) {
    if (image.Swap) {
        area.Rotate();
        area.Flip(true, false);
    }
    if (image.FlipX || image.FlipY)
        area.Flip(image.FlipX, image.FlipY);
}

int SymmetryPart(TSymmetry symmetry, int width, int height, int x, int y) {
    // Halves split at width / 2 and height / 2, so on an odd size the middle column or row belongs
    // to the right or bottom part; with width 5, x = 2 is on the right.
    const int right = x >= width / 2 ? 1 : 0, bottom = y >= height / 2 ? 1 : 0;
    switch (symmetry) {
    case TSymmetry::LeftRight:
    case TSymmetry::Rotate180:
        return right;
    case TSymmetry::TopBottom:
        return bottom;
    case TSymmetry::FourWay:
        return right + 2 * bottom;
    case TSymmetry::Rotate90:
        // On a non-square map Rotate 90 runs as Rotate 180 (as in SymmetryImages), so it uses
        // halves.
        return width == height ? right + 2 * bottom : right;
    case TSymmetry::EightWay: {
        if (width != height)
            return right + 2 * bottom;
        // Folded into the top-left quarter: above its diagonal or below it.
        const int fx = right != 0 ? width - 1 - x : x, fy = bottom != 0 ? height - 1 - y : y;
        // Parts run from 0 to 7: twice the quarter index, plus one for a cell below the diagonal.
        // On an 8 x 8 map, cell (6,1) is in quarter 1 and folds to (1,1), which lies on the
        // diagonal, so it is part 2.
        return 2 * (right + 2 * bottom) + (fx >= fy ? 0 : 1);
    }
    case TSymmetry::None:
        break;
    }
    return 0;
}

TSymmetryAxes SymmetryAxes(TSymmetry symmetry) {
    switch (symmetry) {
    case TSymmetry::LeftRight:
        return {true, false};
    case TSymmetry::TopBottom:
        return {false, true};
    case TSymmetry::None:
        return {};
    // Every symmetry other than None, LeftRight and TopBottom draws both axes, Rotate 180
    // included.
    default:
        return {true, true};
    }
}

TSymmetricStep::TSymmetricStep(TMapData& map, TSymmetry symmetry, int sourceX, int sourceY,
                               TSymmetricLayers layers)
    : map_(map), symmetry_(symmetry), layers_(layers),
      sourcePart_(SymmetryPart(symmetry, map.Width(), map.Height(), sourceX, sourceY)),
      images_(SymmetryImages(symmetry, map.Width(), map.Height())) {
    // With only the identity no snapshot is taken. The copies stay empty, and Finish returns
    // before CellChanged could read them whenever images_ has fewer than two entries.
    if (images_.size() < 2)
        return; // no images: nothing to compare
    // The state before the action; CellChanged compares the map against it to find the cells the
    // action touched.
    mtxm_ = map.MtxmLayer();
    sqm_ = map.SqmLayer();
    oilm_ = map.OilmLayer();
}

bool TSymmetricStep::CellChanged(std::size_t index) const {
    return map_.MtxmLayer()[index] != mtxm_[index] || map_.SqmLayer()[index] != sqm_[index] ||
           map_.OilmLayer()[index] != oilm_[index];
}

// The cells of the source part whose images hold a change (the changed cells there included);
// with `ownPart` only changes in the source part count.
std::vector<std::pair<int, int>> TSymmetricStep::SourceCells(bool ownPart) const {
    const int width = map_.Width(), height = map_.Height();
    // `seen` keeps a cell from being examined twice where changed rectangles overlap, and `source`
    // keeps each source cell from being listed twice.
    std::vector<char> seen(static_cast<std::size_t>(width) * height, 0), source(seen.size(), 0);
    std::vector<std::pair<int, int>> cells;
    for (const TTileRect& rect : changed_) {
        for (int y = std::max(rect.Top, 0); y < std::min(rect.Bottom, height); ++y) {
            for (int x = std::max(rect.Left, 0); x < std::min(rect.Right, width); ++x) {
                const std::size_t index = static_cast<std::size_t>(y) * width + x;
                if (seen[index] != 0)
                    continue;
                seen[index] = 1;
                // Unchanged cells are skipped. In later rounds (ownPart), changes outside the
                // source part are skipped too, which leaves an image part's own refit alone.
                if (!CellChanged(index) ||
                    (ownPart && SymmetryPart(symmetry_, width, height, x, y) != sourcePart_))
                    continue;
                // Every image, the identity included, maps the changed cell. Any result that lands
                // in the source part becomes a source cell, so a change made in another part is
                // traced back there.
                for (const TMapImage& image : images_) {
                    const auto [sx, sy] = ImageCell(image, width, height, x, y);
                    const std::size_t s = static_cast<std::size_t>(sy) * width + sx;
                    if (SymmetryPart(symmetry_, width, height, sx, sy) == sourcePart_ &&
                        source[s] == 0) {
                        source[s] = 1;
                        cells.emplace_back(sx, sy);
                    }
                }
            }
        }
    }
    return cells;
}

void TSymmetricStep::WriteImages(const std::vector<std::pair<int, int>>& sources,
                                 std::vector<std::pair<std::uint16_t, std::uint16_t>>& written) {
    const int width = map_.Width(), height = map_.Height();
    for (const auto& [sx, sy] : sources) {
        const auto ux = static_cast<std::uint16_t>(sx), uy = static_cast<std::uint16_t>(sy);
        // The source cell is listed along with its images, so RefitAround fits around both.
        written.emplace_back(ux, uy);
        for (std::size_t i = 1; i < images_.size(); ++i) {
            const auto [x, y] = ImageCell(images_[i], width, height, sx, sy);
            // A cell that an image maps onto itself, on an axis or a diagonal, is skipped and
            // keeps its source value.
            if (x == sx && y == sy)
                continue;
            const auto dx = static_cast<std::uint16_t>(x), dy = static_cast<std::uint16_t>(y);
            // Movement steps copy only SQM; terrain steps also copy the turned tile and the OILM
            // value.
            map_.setSQM(dx, dy, map_.getSQM(ux, uy));
            if (layers_ == TSymmetricLayers::Terrain) {
                map_.setMTXM(dx, dy, ImageTile(map_, images_[i], map_.getMTXM(ux, uy)));
                map_.setOILM(dx, dy, map_.getOILM(ux, uy));
            }
            written.emplace_back(dx, dy);
        }
    }
}

std::vector<TTileRect> TSymmetricStep::Finish() {
    std::vector<TTileRect> rects;
    const bool changed = std::any_of(changed_.begin(), changed_.end(),
                                     [](const TTileRect& rect) { return !rect.Empty(); });
    // With nothing to mirror, the non-empty changed rectangles are returned as they are.
    if (images_.size() < 2 || !map_.HasMap() || !changed) {
        for (const TTileRect& rect : changed_)
            if (!rect.Empty())
                rects.push_back(rect);
        return rects;
    }
    const int width = map_.Width(), height = map_.Height();
    // The actions' own result, legal as every plain step is.
    const std::vector<std::uint16_t> actedMtxm = map_.MtxmLayer(), actedSqm = map_.SqmLayer();
    const std::vector<std::uint8_t> actedOilm = map_.OilmLayer();
    // Round 0 takes changes from every part, since each image's action changed its own part; later
    // rounds take only the source part's refit changes. The loop ends early once a refit changes
    // nothing and changed_ stays empty.
    for (int round = 0; round < kFittingRounds && !changed_.empty(); ++round) {
        std::vector<std::pair<std::uint16_t, std::uint16_t>> written;
        WriteImages(SourceCells(round > 0), written);
        for (const TTileRect& rect : changed_)
            for (const TMapImage& image : images_)
                AddRect(rects, ImageRect(image, width, height, rect));
        changed_.clear();
        // A movement step writes SQM only and does no fitting, so one round is enough.
        if (layers_ != TSymmetricLayers::Terrain)
            break;
        // The surroundings follow the written cells; what that changed in the source part is
        // written to the images in the next round, and an image part's own surroundings keep
        // their fitting.
        mtxm_ = map_.MtxmLayer();
        sqm_ = map_.SqmLayer();
        oilm_ = map_.OilmLayer();
        const TTileRect fitted = map_.RefitAround(written);
        AddRect(rects, fitted);
        if (!fitted.Empty())
            changed_.push_back(fitted);
    }
    // A single failing cell anywhere in the returned rectangles sends all of them back to the
    // acted layers, the written images included.
    if (layers_ == TSymmetricLayers::Terrain && !AllFit(map_, rects)) {
        // Terrain around that is not symmetric can leave no tile to join an image: the images
        // then stay as the actions made them, fitted but not exact.
        for (const TTileRect& rect : rects) {
            for (int y = rect.Top; y < rect.Bottom; ++y) {
                for (int x = rect.Left; x < rect.Right; ++x) {
                    const std::size_t index = static_cast<std::size_t>(y) * width + x;
                    const auto ux = static_cast<std::uint16_t>(x),
                               uy = static_cast<std::uint16_t>(y);
                    map_.setMTXM(ux, uy, actedMtxm[index]);
                    map_.setSQM(ux, uy, actedSqm[index]);
                    map_.setOILM(ux, uy, actedOilm[index]);
                }
            }
        }
    }
    return rects;
}

} // namespace tarnwick
