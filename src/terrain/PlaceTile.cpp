// Painting terrain: PlaceTile sets a cell and re-fits its neighbours outward until every shared
// side matches again; SetTile re-fits one cell to its settled neighbours.

#include "platform/Random.h"
#include "scenario/MapData.h"
#include "terrain/TileMatching.h"

namespace tarnwick {

namespace {

// These values index both kSides and the fixed[] array in SetTile.
enum TSide { sideLeft, sideUp, sideRight, sideDown };

// Match codes come two per side: left 0,1; up 2,3; right 4,5; down 6,7. Example: for the left
// neighbour, this cell's codes 0,1 must equal that cell's right-side codes 4,5.
struct TStep {
    int dx, dy;
    // This cell's two codes on the side, and the neighbour's two codes facing them.
    int own0, own1, theirs0, theirs1;
};

// Neighbours in the order left, up, right, down.
constexpr std::array<TStep, 4> kSides = {{
    {-1, 0, 0, 1, 4, 5},
    {0, -1, 2, 3, 6, 7},
    {1, 0, 4, 5, 0, 1},
    {0, 1, 6, 7, 2, 3},
}};

// When the two fixed codes agree, this returns NextCode of 10*f1+v. Otherwise it tries the key for
// each fixed code and keeps the first result that equals one of them. If neither does, v is
// returned unchanged. Example: f1=f2=3 and v=5 looks up NextCode(35).
std::uint8_t Adjust(std::uint8_t v, std::uint8_t f1, std::uint8_t f2) {
    if (f1 == f2)
        return NextCode(10 * f1 + v);
    const std::uint8_t a = NextCode(10 * f1 + v), b = NextCode(10 * f2 + v);
    if (a == f1 || a == f2)
        return a;
    if (b == f1 || b == f2)
        return b;
    return v;
}

// Codes 9 and 10 count as wall codes here.
bool IsWallCode(std::uint8_t c) {
    return c == 9 || c == 10;
}

} // namespace

// Touch runs before the write. The bits in kMovementKeptBits survive, and the rest come from the
// tile's group flags.
void TMapData::SetMovementOf(std::uint16_t x, std::uint16_t y, std::uint16_t tile) {
    Touch(x, y);
    const std::size_t i = Index(x, y);
    sqm_[i] = static_cast<std::uint16_t>((sqm_[i] & kMovementKeptBits) |
                                         (GroupFlags(tile) & kMovementTileBits));
}

bool TMapData::Inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
}

// Builds the codes from the cell's current tile. Each side facing an on-map neighbour that is
// already visited is then overwritten with that neighbour's facing codes, and that side becomes
// fixed. The other sides are free to change. Up to four attempts follow, each loosening the free
// sides. A failed FindTile leaves the cell at 0, and Propagate then does not queue the cell.
void TMapData::SetTile(std::uint16_t x, std::uint16_t y) {
    Touch(x, y);
    TMatchcodes r;
    GetMatchcodes(getMTXM(x, y), r);
    std::array<bool, 4> fixed{};
    bool wallNear = false;
    for (int side = 0; side < 4; ++side) {
        const TStep& s = kSides[static_cast<std::size_t>(side)];
        const int nx = x + s.dx, ny = y + s.dy;
        if (!Inside(nx, ny) ||
            !getVis(static_cast<std::uint16_t>(nx), static_cast<std::uint16_t>(ny)))
            continue;
        fixed[static_cast<std::size_t>(side)] = true;
        TMatchcodes n;
        GetMatchcodes(getMTXM(static_cast<std::uint16_t>(nx), static_cast<std::uint16_t>(ny)), n);
        r.Code[static_cast<std::size_t>(s.own0)] = n.Code[static_cast<std::size_t>(s.theirs0)];
        r.Code[static_cast<std::size_t>(s.own1)] = n.Code[static_cast<std::size_t>(s.theirs1)];
        // Only the first code of each fixed side is tested for a wall.
        wallNear = wallNear || IsWallCode(r.Code[static_cast<std::size_t>(s.own0)]);
    }
    const bool fixedL = fixed[sideLeft], fixedU = fixed[sideUp], fixedR = fixed[sideRight],
               fixedD = fixed[sideDown];
    auto& c = r.Code;
    std::uint16_t& cell = mtxm_[Index(x, y)];

    // `cell` refers to the map entry itself, so every FindTile writes straight into the map.
    FindTile(r, cell); // attempt 1: as the neighbours want it
    // Example: if left is free and up is fixed, the left side's top code c[0] copies the up side's
    // left code c[2]. Both stand for the top-left corner.
    if (cell == 0) {   // attempt 2: free sides copy a fixed corner, or face walls with grass
        if (!fixedL) {
            if (wallNear)
                c[0] = c[1] = kCodeLightGrass;
            else if (fixedU)
                c[0] = c[2];
            else if (fixedD)
                c[1] = c[6];
        }
        if (!fixedU) {
            if (wallNear)
                c[2] = c[3] = kCodeLightGrass;
            else if (fixedL)
                c[2] = c[0];
            else if (fixedR)
                c[3] = c[4];
        }
        if (!fixedR) {
            if (wallNear)
                c[4] = c[5] = kCodeLightGrass;
            else if (fixedU)
                c[4] = c[3];
            else if (fixedD)
                c[5] = c[7];
        }
        if (!fixedD) {
            if (wallNear)
                c[6] = c[7] = kCodeLightGrass;
            else if (fixedL)
                c[6] = c[1];
            else if (fixedR)
                c[7] = c[5];
        }
        FindTile(r, cell);
    }
    // Each free side's far corner is moved with Adjust toward the codes of the fixed side next to
    // it.
    if (cell == 0) { // attempt 3: the far corner of each free side steps along the code tree
        if (!fixedL) {
            if (fixedU)
                c[1] = Adjust(c[1], c[2], c[3]);
            else if (fixedD)
                c[0] = Adjust(c[0], c[6], c[7]);
        }
        if (!fixedU) {
            if (fixedL)
                c[3] = Adjust(c[3], c[0], c[1]);
            else if (fixedR)
                c[2] = Adjust(c[2], c[4], c[5]);
        }
        if (!fixedR) {
            if (fixedU)
                c[5] = Adjust(c[5], c[2], c[3]);
            else if (fixedD)
                c[4] = Adjust(c[4], c[6], c[7]);
        }
        if (!fixedD) {
            if (fixedL)
                c[7] = Adjust(c[7], c[0], c[1]);
            else if (fixedR)
                c[6] = Adjust(c[6], c[4], c[5]);
        }
        FindTile(r, cell);
    }
    // For each fixed side, the opposite side is rebuilt from the corners of the two sides beside
    // it, so all four corners agree.
    if (cell == 0) { // attempt 4: the corners facing each fixed side are made consistent
        if (fixedR) {
            c[0] = c[2];
            c[1] = c[6];
        }
        if (fixedD) {
            c[2] = c[0];
            c[3] = c[4];
        }
        if (fixedL) {
            c[4] = c[3];
            c[5] = c[7];
        }
        if (fixedU) {
            c[6] = c[1];
            c[7] = c[5];
        }
        FindTile(r, cell);
    }
    // Movement changes only when a tile was found.
    if (cell != 0)
        SetMovementOf(x, y, cell);
    // The OILM byte, which PlaceTile sets to 0xF8 | player on walls, is cleared when the cell
    // carries no wall bits.
    if ((r.Flags & kWallBits) == 0)
        oilm_[Index(x, y)] = 0;
}

// Returns an empty rectangle when there is no map or the cell is off the map. A nonzero low slot
// of `tile` is kept as the picture, and slot 0 means a random plain picture.
TTileRect TMapData::PlaceTile(std::uint16_t x, std::uint16_t y, std::uint16_t tile,
                              std::uint8_t player) {
    if (!HasMap() || x >= width_ || y >= height_)
        return {};
    TTileRect rect{x, y, x + 1, y + 1};
    const int wanted = tile & 0x0F;
    tile &= 0xFFF0;
    // Clearing the visit map makes every cell unsettled until Propagate reaches it.
    std::fill(visMap_.begin(), visMap_.end(), std::uint8_t{0});
    TMatchcodes r;
    GetMatchcodes(tile, r);
    const std::uint16_t wallBits = r.Flags & kWallBits;
    // All sides start as light grass. A side takes the wall's own code when it faces a wall with
    // the same wall bits whose OILM low three bits equal `player`. FindTile then picks the
    // matching wall piece.
    if (wallBits != 0 && !NoWallConnect) {
        // Automatic connection: a side joins a neighbouring wall of the same kind and owner.
        const std::uint8_t own = r.Code[0];
        r.Code.fill(kCodeLightGrass);
        for (const TStep& s : kSides) {
            const int nx = x + s.dx, ny = y + s.dy;
            if (!Inside(nx, ny))
                continue;
            const auto ux = static_cast<std::uint16_t>(nx), uy = static_cast<std::uint16_t>(ny);
            if ((GroupFlags(getMTXM(ux, uy)) & kWallBits) == wallBits &&
                (getOILM(ux, uy) & 7) == player)
                r.Code[static_cast<std::size_t>(s.own0)] =
                    r.Code[static_cast<std::size_t>(s.own1)] = own;
        }
        FindTile(r, tile);
        setOILM(x, y, static_cast<std::uint8_t>(0xF8 | player));
    } else if ((r.Flags & kWaterBit) == 0 || (getSQM(x, y) & kWaterBit) == 0) {
        setOILM(x, y, 0); // water painted on water keeps its oil
    }
    // Only the group of the tile that FindTile picked is kept, and the slot is chosen here.
    const int variant = wanted != 0 ? wanted : TRandom::Below(PlainCount(tile >> 4));
    setMTXM(x, y, static_cast<std::uint16_t>((tile & 0xFFF0) | variant));
    SetMovementOf(x, y, getMTXM(x, y));
    // With NoAdjust set, only this cell changes and its neighbours may stay mismatched.
    if (NoAdjust)
        return rect;
    Propagate(x, y, rect);
    return rect;
}

// All settled cells are marked visited first, so none of them is re-fitted. The visit map is not
// reset between the Propagate calls, so a cell fitted from one settled cell is not revisited from
// the next. The rectangle gains only changed neighbours.
TTileRect
TMapData::RefitAround(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& settled) {
    TTileRect rect;
    if (!HasMap() || NoAdjust)
        return rect;
    std::fill(visMap_.begin(), visMap_.end(), std::uint8_t{0});
    for (const auto& [x, y] : settled)
        setVis(x, y, true);
    for (const auto& [x, y] : settled)
        Propagate(x, y, rect);
    return rect;
}

// Re-fits outward from (x, y) through a first-in first-out queue of cells to look at.
void TMapData::Propagate(std::uint16_t x, std::uint16_t y, TTileRect& rect) {
    // queue_ is shared with FloodRegion, so it is cleared here.
    queue_.clear();
    std::size_t next = 0;
    std::pair<std::uint16_t, std::uint16_t> cur{x, y};
    for (;;) {
        // A cell is marked visited only when it is handled. This is what lets SetTile treat it as
        // a fixed side for the neighbours fitted below.
        setVis(cur.first, cur.second, true);
        TMatchcodes c;
        GetMatchcodes(getMTXM(cur.first, cur.second), c);
        for (const TStep& s : kSides) {
            const int nx = cur.first + s.dx, ny = cur.second + s.dy;
            if (!Inside(nx, ny))
                continue;
            const auto ux = static_cast<std::uint16_t>(nx), uy = static_cast<std::uint16_t>(ny);
            if (getVis(ux, uy))
                continue;
            TMatchcodes n;
            GetMatchcodes(getMTXM(ux, uy), n);
            // A neighbour whose facing codes already match is left untouched and does not spread
            // the fit.
            if (c.Code[static_cast<std::size_t>(s.own0)] ==
                    n.Code[static_cast<std::size_t>(s.theirs0)] &&
                c.Code[static_cast<std::size_t>(s.own1)] ==
                    n.Code[static_cast<std::size_t>(s.theirs1)])
                continue;
            SetTile(ux, uy);
            // A cell that could not be fitted (tile 0) is still counted in the rectangle but is
            // not queued, so spreading stops there.
            if (getMTXM(ux, uy) != 0)
                queue_.emplace_back(ux, uy);
            rect.Include(nx, ny);
        }
        if (next == queue_.size())
            return;
        cur = queue_[next++];
    }
}

} // namespace tarnwick
