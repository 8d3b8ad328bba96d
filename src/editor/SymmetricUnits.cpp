/*
 * Places units under a map symmetry, working in quarter cells. Each TMapImage mirrors a
 * footprint's centre, moved a quarter cell up and left. The clockwise distance from the unit's own
 * part to the part the mirrored point lands in becomes the image's offset. ImagePlacesInto gives
 * these raw places. UnitPlacesOf drops repeated cells and images whose owner, chosen per offset by
 * ImageOwners, is -1. ImagePlacementGrid does this for every cell, reusing its buffers and
 * building one placement grid per owner.
 */
#include "editor/SymmetricUnits.h"

#include "editor/UnitRoles.h"
#include "scenario/MapData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace tarnwick {

namespace {

// The parts of the four-part symmetries clockwise from the top-left one.
constexpr std::array<int, 4> kClockwiseRank = {0, 1, 3, 2};

struct TPlace {
    int X, Y, Offset;
};

// The part of a point in quarter cells; the axes lie on even values, the points never do.
int PartOfPoint(TSymmetry symmetry, int width, int height, int qx, int qy) {
    // The map is 4*width quarter cells wide, with its centre at 2*width. A point right of the
    // centre is judged by the last column, a point left of it by the first.
    return SymmetryPart(symmetry, width, height, qx > 2 * width ? width - 1 : 0,
                        qy > 2 * height ? height - 1 : 0);
}

int Rank(std::size_t parts, int part) {
    return parts == 4 ? kClockwiseRank[static_cast<std::size_t>(part)] : part;
}

// The eighth of the map a point in quarter cells lies in, clockwise around the centre.
int EighthRank(int width, int height, int qx, int qy) {
    constexpr double kEighth = 3.14159265358979323846 / 4;
    const double angle = std::atan2(qy - 2.0 * height, qx - 2.0 * width); // -pi..pi, clockwise
    // atan2 gives -pi to pi, so angle/kEighth+4 lies in 0 to 8. An angle of exactly pi gives 8,
    // which the modulo folds to 0.
    return static_cast<int>(std::floor(angle / kEighth + 4.0)) % 8;
}

// The clockwise rank of the part a point lies in.
int RankOfPoint(TSymmetry symmetry, std::size_t parts, int width, int height, int qx, int qy) {
    if (parts == 8)
        return EighthRank(width, height, qx, qy);
    return Rank(parts, PartOfPoint(symmetry, width, height, qx, qy));
}

// Every image of the footprint with its offset, the unit's own first, into `places`. The offset
// is found from the footprint's centre moved a quarter cell up and left, which no axis passes
// through.
void ImagePlacesInto(const TMapData& map, TSymmetry symmetry, const std::vector<TMapImage>& images,
                     int type, int x, int y, std::vector<TPlace>& places) {
    const int width = map.Width(), height = map.Height();
    const auto [w, h] = map.UnitTileSize(type);
    // Always odd: a 2x2 unit at (10, 5) gives (43, 23), a quarter cell up and left of its centre
    // (44, 24). Zero-size types count as one cell.
    const int qx = 4 * x + 2 * std::max(w, 1) - 1, qy = 4 * y + 2 * std::max(h, 1) - 1;
    const int own = RankOfPoint(symmetry, images.size(), width, height, qx, qy);
    places.clear();
    for (const TMapImage& image : images) {
        int ix = qx, iy = qy;
        if (image.Swap)
            std::swap(ix, iy);
        if (image.FlipX)
            ix = 4 * width - ix;
        if (image.FlipY)
            iy = 4 * height - iy;
        const int rank = RankOfPoint(symmetry, images.size(), width, height, ix, iy);
        const int parts = static_cast<int>(images.size());
        const auto [cx, cy] = UnitImageCell(map, image, type, x, y);
        // Adding parts keeps the offset non-negative: with four parts, own rank 1 and image rank 0
        // give 3.
        places.push_back({cx, cy, (rank - own + parts) % parts});
    }
}

std::vector<TPlace> ImagePlaces(const TMapData& map, TSymmetry symmetry, int type, int x, int y) {
    std::vector<TPlace> places;
    ImagePlacesInto(map, symmetry, SymmetryImages(symmetry, map.Width(), map.Height()), type, x, y,
                    places);
    return places;
}

// The owner of the image at each offset (-1: left out): the player's own, or for a start
// location the player that many places on.
std::array<int, 8> ImageOwners(const TMapData& map, int type, int player) {
    std::array<int, 8> owners{};
    for (int offset = 0; offset < 8; ++offset)
        owners[static_cast<std::size_t>(offset)] =
            IsStartLocation(type) ? ImagePlayer(map, player, offset) : player;
    return owners;
}

// UnitImagePlaces from the places of the footprint's images.
void UnitPlacesOf(const std::vector<TPlace>& places, const std::array<int, 8>& owners,
                  std::vector<TUnitImagePlace>& result) {
    result.clear();
    for (const TPlace& place : places) {
        // The first place at a cell wins. A later image on the same cell is dropped, even with
        // another owner.
        const bool taken = std::any_of(result.begin(), result.end(), [&](const auto& other) {
            return other.X == place.X && other.Y == place.Y;
        });
        const int owner = owners[static_cast<std::size_t>(place.Offset & 7)];
        if (!taken && owner >= 0)
            result.push_back({place.X, place.Y, owner, place.Offset});
    }
}

bool Overlap(const TMapData& map, int type, const TUnitImagePlace& a, const TUnitImagePlace& b) {
    const auto [w, h] = map.UnitTileSize(type);
    // Footprints are half-open and at least one cell each way, so footprints that only touch do
    // not overlap.
    return a.X < b.X + std::max(w, 1) && b.X < a.X + std::max(w, 1) && a.Y < b.Y + std::max(h, 1) &&
           b.Y < a.Y + std::max(h, 1);
}

} // namespace

int ImagePlayer(const TMapData& map, int player, int offset) {
    if (player == kNeutralOwner || offset == 0)
        return player;
    // The player itself is always listed. If players 0, 2 and 5 exist, player 2 with offset 1
    // gives 5, offset 2 wraps to 0, and offset 3 gives -1.
    std::vector<int> players;
    for (int p = 0; p < 8; ++p)
        if (map.OWNR[static_cast<std::size_t>(p)] != kControllerNobody || p == player)
            players.push_back(p);
    const auto at = std::find(players.begin(), players.end(), player);
    if (at == players.end() || offset >= static_cast<int>(players.size()))
        return -1;
    const auto index = static_cast<std::size_t>(at - players.begin());
    return players[(index + static_cast<std::size_t>(offset)) % players.size()];
}

std::pair<int, int> UnitImageCell(const TMapData& map, const TMapImage& image, int type, int x,
                                  int y) {
    const auto [w, h] = map.UnitTileSize(type);
    const TTileRect rect =
        ImageRect(image, map.Width(), map.Height(), {x, y, x + std::max(w, 1), y + std::max(h, 1)});
    auto snap = [&](int at, int size, int limit) {
        switch (CellParityOf(map, type)) {
        case TCellParity::Even:
            return at & ~1;
        case TCellParity::Odd:
            // Even parity rounds down (11 becomes 10). For odd parity, an even cell moves right if
            // the footprint still fits, else left: on a 64-wide map, a 2-wide footprint at 62
            // would end at 65, so it goes to 61.
            return (at & 1) != 0 ? at : at + 1 + size <= limit ? at + 1 : at - 1;
        case TCellParity::Any:
            break;
        }
        return at;
    };
    return {snap(rect.Left, std::max(w, 1), map.Width()),
            snap(rect.Top, std::max(h, 1), map.Height())};
}

std::vector<TUnitImagePlace> UnitImagePlaces(const TMapData& map, TSymmetry symmetry, int type,
                                             int x, int y, int player) {
    std::vector<TUnitImagePlace> result;
    UnitPlacesOf(ImagePlaces(map, symmetry, type, x, y), ImageOwners(map, type, player), result);
    return result;
}

TImageRefusal CheckImagePlaces(const TMapData& map, const TPlacementOptions& options, int type,
                               const std::vector<TUnitImagePlace>& places) {
    for (std::size_t i = 0; i < places.size(); ++i) {
        const TUnitImagePlace& place = places[i];
        // Each place is checked for its own owner, so start-location images are judged for the
        // players they go to.
        TPlacementRefusal refusal =
            CheckUnitPosition(map, options, type, place.X, place.Y, nullptr, place.Owner);
        // Without stacking, overlapping an earlier place is refused as OverUnit, as if that unit
        // stood there.
        for (std::size_t j = 0; j < i && refusal == TPlacementRefusal::None; ++j)
            if (!options.AllowStacking && Overlap(map, type, place, places[j]))
                refusal = TPlacementRefusal::OverUnit;
        if (refusal != TPlacementRefusal::None)
            return {refusal, place.X, place.Y};
    }
    return {};
}

std::vector<TCounterpart> UnitCounterparts(const TMapData& map, TSymmetry symmetry,
                                           std::size_t index) {
    std::vector<TCounterpart> result;
    const TPudUnit& unit = map.Units[index];
    for (const TPlace& place : ImagePlaces(map, symmetry, unit.type, unit.x, unit.y)) {
        if (place.Offset == 0)
            continue;
        for (std::size_t i = 0; i < map.Units.size(); ++i) {
            const TPudUnit& other = map.Units[i];
            // Each image takes the first unit of the same type on exactly its cell that no earlier
            // image has taken.
            const bool known = std::any_of(result.begin(), result.end(),
                                           [&](const TCounterpart& c) { return c.Index == i; });
            if (i != index && !known && other.type == unit.type && other.x == place.X &&
                other.y == place.Y) {
                result.push_back({i, place.Offset});
                break;
            }
        }
    }
    return result;
}

std::vector<std::uint8_t> ImagePlacementGrid(const TMapData& map, const TPlacementOptions& options,
                                             TSymmetry symmetry, int type, int player) {
    if (symmetry == TSymmetry::None)
        return PlacementGrid(map, options, type, player);
    const int width = map.Width(), height = map.Height();
    // One grid per owner an image goes to (start locations' images go to other players).
    std::array<std::optional<std::vector<std::uint8_t>>, 16> byOwner;
    const auto allowed = [&](const TUnitImagePlace& place) {
        if (place.X < 0 || place.Y < 0 || place.X >= width || place.Y >= height)
            return false;
        auto& grid = byOwner[static_cast<std::size_t>(place.Owner & 15)];
        if (!grid)
            grid = PlacementGrid(map, options, type, place.Owner);
        return (*grid)[static_cast<std::size_t>(place.Y) * width + place.X] != 0;
    };
    std::vector<std::uint8_t> result(static_cast<std::size_t>(width) * height, 0);
    const std::vector<TMapImage> images = SymmetryImages(symmetry, width, height);
    const std::array<int, 8> owners = ImageOwners(map, type, player);
    std::vector<TPlace> imagePlaces;
    std::vector<TUnitImagePlace> places;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            ImagePlacesInto(map, symmetry, images, type, x, y, imagePlaces);
            UnitPlacesOf(imagePlaces, owners, places);
            // A cell with no places stays 0. Otherwise each place must pass its owner's grid and,
            // without stacking, miss every earlier place.
            bool taken = !places.empty();
            for (std::size_t i = 0; taken && i < places.size(); ++i) {
                taken = allowed(places[i]);
                for (std::size_t j = 0; taken && !options.AllowStacking && j < i; ++j)
                    taken = !Overlap(map, type, places[i], places[j]);
            }
            result[static_cast<std::size_t>(y) * width + x] = taken ? 1 : 0;
        }
    return result;
}

} // namespace tarnwick
