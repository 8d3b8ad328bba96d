// The demo pictures of buildings and of the other units that stand on the ground without
// facings (mines, patches, circles, portals, rubble).

#include "demodata/DemoBuildings.h"

#include "demodata/DemoInks.h"
#include "demodata/DemoPalette.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::demo {

namespace {

// Buildings are drawn from above with a little of their south face showing.
struct TBuildingLook {
    // The kinds of outline that DrawBuilding switches on; each kind has its own case there, and
    // several unit types can share one.
    enum TShape {
        House,
        Tower,
        Hall,
        Mine,
        Patch,
        Marker,
        Circle,
        Portal,
        Stone,
        Platform,
        Dock,
        Bones,
        Rubble
    };
    TShape shape;
    bool orc;
    // Read only by the House, Tower and Hall cases; Hall uses it as a number, widening its towers
    // by 2 pixels for each step.
    int feature; // a detail of the kind: 0 none, 1 chimney, 2 fire, 3 magic, 4 logs, 5 tanks, 6
                 // field, 7 cannon
};

// Maps a unit type to its look. Most cases take a pair of types that differ only in the lowest
// bit, and the odd one of each pair is drawn as orc.
TBuildingLook BuildingLook(int type) {
    using B = TBuildingLook;
    // Parity decides the race for paired cases: 59 is odd so it gets orc, 58 does not.
    const bool orc = type % 2 == 1;
    switch (type) {
    case 58:
    case 59:
        return {B::House, orc, 6};
    case 60:
    case 61:
    case 66:
    case 67:
    case 70:
    case 71:
        return {B::House, orc, 0};
    case 62:
    case 63:
    case 80:
    case 81:
        return {B::Tower, orc, 3};
    case 64:
    case 65:
    case 96:
    case 97:
        return {B::Tower, orc, 0};
    case 98:
    case 99:
        return {B::Tower, orc, 7};
    case 68:
    case 69:
    case 82:
    case 83:
        return {B::House, orc, 1};
    case 72:
    case 73:
        return {B::Dock, orc, 0};
    case 74:
    case 75:
    case 88:
    case 89:
    case 90:
    case 91:
        // Halls take their feature from the type: 74 and 75 give 0, 88 and 89 give 1, 90 and 91
        // give 2, which DrawBuilding turns into tower radii of 9, 11 and 13.
        return {B::Hall, orc, type >= 90 ? 2 : (type >= 88 ? 1 : 0)};
    case 76:
    case 77:
        return {B::House, orc, 4};
    case 78:
    case 79:
        return {B::House, orc, 2};
    case 84:
    case 85:
        return {B::House, orc, 5};
    case 86:
    case 87:
        return {B::Platform, orc, 0};
    // Single types without a race partner pass false for orc rather than the parity result.
    case 92:
        return {B::Mine, false, 0};
    case 93:
        return {B::Patch, false, 0};
    case 94:
    case 95:
        return {B::Marker, orc, 0};
    case 100:
        return {B::Circle, false, 0};
    case 101:
        return {B::Portal, false, 0};
    case 102:
        return {B::Stone, false, 0};
    case 105:
        return {B::Bones, false, 0};
    // Every type not listed, including 103, 104 and any number outside 58..105, falls back to a
    // rubble heap.
    default:
        return {B::Rubble, false, 0};
    }
}

// Scatters ten marks over the box from (x0, y0) to (x1, y1), placed by HashUnit from seed, so a
// given seed always gives the same marks. Era 0 draws nothing. Era 1 lays snow ellipses along a
// row 1.5 pixels below y0, era 3 puts moss ellipses anywhere in the box, and any other era draws
// short crack lines running 3 right and 2 down.
void DrawEraTouch(TCanvas& canvas, int era, double x0, double y0, double x1, double y1,
                  std::uint32_t seed) {
    // Snow along the roof's upper edge in winter, moss in the swamp, cracks in the wasteland.
    if (era == 0)
        return;
    for (int k = 0; k < 10; ++k) {
        const auto uk = static_cast<std::uint32_t>(k);
        const double x = x0 + (x1 - x0) * HashUnit(seed, uk, 1);
        // Snow stays on one row at the top edge; moss and cracks take a second hash (third
        // argument 2) for a free vertical spot.
        const double y = era == 1 ? y0 + 1.5 : y0 + (y1 - y0) * HashUnit(seed, uk, 2);
        if (era == 1)
            canvas.FillEllipse(x, y, 3.5, 1.6, Shade(rampFoam, 3, 4));
        else if (era == 3)
            canvas.FillEllipse(x, y, 2.0, 1.4, Shade(rampGrassDark, 2));
        else
            canvas.Line(x, y, x + 3, y + 2, 1.0, Shade(rampDarkGrey, 2, 16));
    }
}

// Draws a pole 12 pixels up from (x, y) and a 6 by 4 flag in player shades right of its top, whose
// bottom row is a stripe in another player shade.
void DrawFlag(TCanvas& canvas, double x, double y) {
    canvas.Line(x, y, x, y - 12, 1.2, Shade(rampDarkGrey, 3, 16));
    canvas.FillRect(static_cast<int>(x) + 1, static_cast<int>(y) - 12, 6, 4, PlayerShade(1));
    canvas.FillRect(static_cast<int>(x) + 1, static_cast<int>(y) - 9, 6, 1, PlayerShade(3));
}

// Draws a rectangular building from above: a south face along the bottom edge, a shingled roof
// above it, a ridge across the roof's middle, the era marks on the roof and a door. The face is
// 22% of the block's height but at least 4 pixels, so a 40-pixel-tall block gets an 8.8-pixel face
// and a 12-pixel one gets 4.
void DrawBlock(TCanvas& canvas, double x0, double y0, double x1, double y1, const TInk& wall,
               const TInk& roof, int era, std::uint32_t seed) {
    const double face = std::max(4.0, (y1 - y0) * 0.22);
    TPen flat(canvas, 0, 0, 0, 1);
    // South face, then the roof with a ridge.
    canvas.Paint(
        x0, y1 - face, x1, y1, [&](double, double) { return true; },
        [&](double x, double) {
            // Every sixth column of the south face is darker, and the rest sit half a step below
            // the base shade.
            return InkAt(wall, (static_cast<int>(x) % 6 == 0) ? -1.5 : -0.5);
        });
    canvas.Paint(
        x0, y0, x1, y1 - face, [&](double, double) { return true; },
        [&](double x, double y) {
            // The roof above the ridge is lit (+0.8) and below it shaded (-0.4), so the two slopes
            // differ.
            const double mid = (y0 + y1 - face) / 2;
            const double light = y < mid ? 0.8 : -0.4;
            // Each 4-row course ends with a dark row, and within a course a dark column falls
            // every 7 pixels, shifted 3 pixels per course so the joints stagger; in course 2 it
            // falls where (x - x0 + 6) % 7 == 6.
            const int course = static_cast<int>(y - y0) / 4; // shingles in courses of 4 rows
            const bool shingle = static_cast<int>(y - y0) % 4 == 3 ||
                                 static_cast<int>(x - x0 + course * 3.0) % 7 == 6;
            return InkAt(roof, shingle ? light - 1 : light);
        });
    // Drawn after the fill, so the brighter ridge line lies over the shingles at the roof's
    // vertical midpoint.
    canvas.Line(x0 + 1, (y0 + y1 - face) / 2, x1 - 1, (y0 + y1 - face) / 2, 1.2, InkAt(roof, 1.5));
    // The marks are kept to the roof, above the south face.
    DrawEraTouch(canvas, era, x0, y0, x1, y1 - face, seed);
    // A door in the south face.
    const double dx = (x0 + x1) / 2;
    // The door is 5 pixels wide from dx - 2 to dx + 2, starting one row below the face's top and
    // about as tall as the rest of the face.
    canvas.FillRect(static_cast<int>(dx) - 2, static_cast<int>(y1 - face + 1), 5,
                    static_cast<int>(face) - 1, Shade(rampDarkGrey, 1, 16));
}

} // namespace

// The canvas size gives w and h, so each shape scales with the type's cell. Order matters in each
// case: shadows first, then bodies, then details and flags, each painting over what is already
// there.
void DrawBuilding(TCanvas& canvas, int type, int era) {
    const TBuildingLook look = BuildingLook(type);
    const double w = canvas.Width(), h = canvas.Height();
    // Mixing type and era makes the marks, nuggets and stones land the same on every run but
    // differ between types and eras.
    const std::uint32_t seed =
        Hash(static_cast<std::uint32_t>(type), static_cast<std::uint32_t>(era), 77);
    const TInk& wall = look.orc ? kOrcStoneInk : kStoneInk;
    const TInk& roof = look.orc ? kOrcStoneInk : kRoofInk;
    // Roofs and tower tops carry the owner's colour, so that two players' buildings are told
    // apart at a glance; walls and stone keep the race's look.
    (void)roof;
    // Roofs, tower tops and keeps all use the player ink; walls use the race's stone ink.
    const TInk& cover = kPlayer;
    switch (look.shape) {
    case TBuildingLook::House: {
        // The shadow runs from (3, 4) to (w - 1, h - 1), while the block drawn over it ends at w -
        // 3 and h - 3, so a 2-pixel dark rim shows past its right and bottom edges.
        canvas.FillRect(3, 4, static_cast<int>(w) - 4, static_cast<int>(h) - 5,
                        Shade(rampDarkGrey, 1, 16)); // shadow
        double x1 = w - 3, y1 = h - 3;
        // The field is five 2-pixel furrows 5 pixels apart from 35% of the height down, in
        // alternating shades. The house then shrinks to 62% of the width and 75% of the height to
        // sit beside them; with w = 64 it ends at x = 39.68.
        if (look.feature == 6) { // a farm: a small house beside its field
            for (int row = 0; row < 5; ++row)
                canvas.Line(w * 0.55, h * 0.35 + row * 5, w - 4, h * 0.35 + row * 5, 2.0,
                            InkAt(kGrassInk, row % 2 ? -1 : 0.5));
            x1 = w * 0.62;
            y1 = h * 0.75;
        }
        DrawBlock(canvas, 2, 3, x1, y1, wall, cover, era, seed);
        // Features 1 and 2 put a 5 by 9 stack 10 pixels in from the roof's right edge, capped with
        // fire for 2 and grey smoke for 1.
        if (look.feature == 1 || look.feature == 2) {
            canvas.FillRect(static_cast<int>(x1) - 10, 2, 5, 9, InkAt(kStoneInk, -0.5));
            canvas.FillEllipse(x1 - 7.5, 2, 2.5, 1.5,
                               look.feature == 2 ? InkAt(kFireInk, 1) : InkAt(kGreyInk, 0.5));
        }
        if (look.feature == 4) {
            for (int k = 0; k < 3; ++k)
                canvas.Line(w - 14, h - 8 - 3 * k, w - 3, h - 8 - 3 * k, 2.5,
                            InkAt(kWoodInk, k * 0.5));
        }
        // A tank: a metal disc of radius 7 with an oil disc of radius 4 inside.
        if (look.feature == 5) {
            canvas.FillEllipse(w * 0.3, h * 0.35, 7, 7, InkAt(kMetalInk, 0.5));
            canvas.FillEllipse(w * 0.3, h * 0.35, 4, 4, InkAt(kOilInk, 0));
        }
        // The flag stands at a fixed height of 14, 4 pixels inside the house's right edge, shrunk
        // or not.
        DrawFlag(canvas, x1 - 4, 14);
        break;
    }
    case TBuildingLook::Tower: {
        // The radius is 36% of the width: w = 64 gives r = 23.04, a shadow offset by 3 pixels, a
        // wall disc and a player top of radius 17.28 raised 3 pixels.
        const double cx = w / 2, cy = h / 2 + 2, r = w * 0.36;
        canvas.FillEllipse(cx + 3, cy + 3, r, r * 0.9, Shade(rampDarkGrey, 1, 16));
        TPen(canvas, cx, cy, 0, 1).Ellipse(0, 0, r, r, wall);
        TPen(canvas, cx, cy - 3, 0, 1).Ellipse(0, 0, r * 0.75, r * 0.75, cover);
        // Feature 3 adds a magic core of 30% radius; feature 7 adds a 4-pixel barrel from the top
        // toward the upper right.
        if (look.feature == 3)
            TPen(canvas, cx, cy - 3, 0, 1).Ellipse(0, 0, r * 0.3, r * 0.3, kMagicInk);
        if (look.feature == 7)
            canvas.Line(cx, cy - 3, cx + r, cy - r * 0.6, 4.0, InkAt(kDarkInk, 0));
        DrawEraTouch(canvas, era, cx - r * 0.6, cy - r * 0.75, cx + r * 0.6, cy, seed);
        DrawFlag(canvas, cx, cy - 6);
        break;
    }
    case TBuildingLook::Hall: {
        canvas.FillRect(5, 6, static_cast<int>(w) - 6, static_cast<int>(h) - 7,
                        Shade(rampDarkGrey, 1, 16));
        // The block starts at y 10, so the corner towers, centred at y 14, rise above its top
        // edge.
        DrawBlock(canvas, 4, 10, w - 4, h - 4, wall, cover, era, seed);
        // Corner towers for the bigger halls, and a keep in the middle.
        const double r = 9 + 2 * look.feature;
        // Corner towers sit 12 pixels in from each side with player tops raised 2 pixels; the keep
        // in the middle is 2 pixels wider than r.
        for (double tx : {12.0, w - 12}) {
            TPen(canvas, tx, 14, 0, 1).Ellipse(0, 0, r * 0.8, r * 0.8, wall);
            TPen(canvas, tx, 12, 0, 1).Ellipse(0, 0, r * 0.55, r * 0.55, cover);
        }
        TPen(canvas, w / 2, h / 2 - 4, 0, 1).Ellipse(0, 0, r + 2, r + 2, wall);
        TPen(canvas, w / 2, h / 2 - 7, 0, 1).Ellipse(0, 0, r, r, cover);
        DrawFlag(canvas, w / 2, h / 2 - 10);
        break;
    }
    case TBuildingLook::Mine: {
        // With angle 0 the pen's a axis points up and s to the right, so Ellipse(2, 0, ...) is
        // centred 2 pixels above the middle and Ellipse(6, -6, ...) 6 up and 6 left; the
        // along-radius w * 0.46 is vertical, so the mound is taller than wide.
        TPen pen(canvas, w / 2, h / 2, 0, 1);
        pen.Ellipse(2, 0, w * 0.46, w * 0.42, TInk{rampRock, 8, 3});
        pen.Ellipse(6, -6, w * 0.25, w * 0.22, TInk{rampRock, 8, 5});
        // The dark entrance sits at 68% of the height, drawn over the lower rock.
        canvas.FillEllipse(w / 2, h * 0.68, 9, 7, Shade(rampDarkGrey, 0, 16)); // the entrance
        // Six gold nuggets fall within 25%..75% of the width and 25%..60% of the height.
        for (int k = 0; k < 6; ++k) {
            const auto uk = static_cast<std::uint32_t>(k);
            canvas.FillEllipse(w * 0.25 + w * 0.5 * HashUnit(seed, uk, 3),
                               h * 0.25 + h * 0.35 * HashUnit(seed, uk, 4), 2.2, 1.8,
                               InkAt(kGoldInk, 1));
        }
        DrawEraTouch(canvas, era, w * 0.2, h * 0.15, w * 0.8, h * 0.5, seed);
        break;
    }
    case TBuildingLook::Patch:
        // A pixel is inside when its elliptical distance from the centre, with radii of 45% of w
        // and 42% of h, is under 0.7 + 0.5 n for noise n in [0, 1), so the edge wanders between
        // 0.7 and 1.2 of those radii.
        canvas.Paint(
            [&](double x, double y) {
                const double n = PeriodicNoise(x, y, 16, seed);
                return std::hypot((x - w / 2) / (w * 0.45), (y - h / 2) / (h * 0.42)) <
                       0.7 + 0.5 * n;
            },
            [&](double x, double y) {
                const double sheen = PeriodicNoise(x, y, 4, seed + 1);
                // Fine noise above 0.72 gives a bright magic-coloured sheen; below it the oil
                // shade is shifted by the noise minus 0.5.
                return sheen > 0.72 ? Shade(rampMagic, 0, 4) : InkAt(kOilInk, sheen - 0.5);
            });
        break;
    case TBuildingLook::Marker:
        // A ring of radius 13 in a player shade around a disc of radius 9, dark for orc and white
        // otherwise, crossed by two diagonals 10 pixels across.
        canvas.FillEllipse(w / 2, h / 2, 13, 13, PlayerShade(2));
        canvas.FillEllipse(w / 2, h / 2, 9, 9, look.orc ? InkAt(kDarkInk, 0) : InkAt(kWhiteInk, 0));
        canvas.Line(w / 2 - 5, h / 2 - 5, w / 2 + 5, h / 2 + 5, 2.5, PlayerShade(0));
        canvas.Line(w / 2 - 5, h / 2 + 5, w / 2 + 5, h / 2 - 5, 2.5, PlayerShade(0));
        break;
    case TBuildingLook::Circle:
        canvas.Paint(
            [&](double x, double y) {
                const double d = std::hypot(x - w / 2, y - h / 2);
                return d < w * 0.45;
            },
            [&](double x, double y) {
                // d is the distance as a fraction of the radius 0.45 w: beyond 0.8 lies the stone
                // rim, and inside it the magic light is 1 - 2d, from 1 at the centre down to -0.6
                // at the rim.
                const double d = std::hypot(x - w / 2, y - h / 2) / (w * 0.45);
                return d > 0.8 ? InkAt(kStoneInk, 0) : InkAt(kMagicInk, 1 - 2 * d);
            });
        break;
    case TBuildingLook::Portal:
        // Three concentric discs at 45%, 30% and 15% of the width, each painted over the last.
        TPen(canvas, w / 2, h / 2, 0, 1).Ellipse(0, 0, w * 0.45, w * 0.45, kDarkInk);
        TPen(canvas, w / 2, h / 2, 0, 1)
            .Ellipse(0, 0, w * 0.3, w * 0.3, TInk{rampFlowerBlue, 4, 1});
        TPen(canvas, w / 2, h / 2, 0, 1).Ellipse(0, 0, w * 0.15, w * 0.15, kMagicInk);
        break;
    case TBuildingLook::Stone:
        canvas.FillEllipse(w / 2 + 3, h * 0.7, w * 0.3, h * 0.12, Shade(rampDarkGrey, 1, 16));
        // With angle 0 the half-length h * 0.35 is vertical and w * 0.2 horizontal, so the stone
        // is a standing slab; three magic marks 7 pixels apart cross it from 30% of the height
        // down.
        TPen(canvas, w / 2, h / 2, 0, 1).Box(0, 0, h * 0.35, w * 0.2, kGreyInk);
        for (int k = 0; k < 3; ++k)
            canvas.FillRect(static_cast<int>(w / 2) - 3, static_cast<int>(h * 0.3) + 7 * k, 6, 2,
                            InkAt(kMagicInk, 1));
        break;
    case TBuildingLook::Platform:
        // The water-coloured backing shows through the one-row gaps between planks.
        canvas.FillRect(4, 6, static_cast<int>(w) - 8, static_cast<int>(h) - 10,
                        InkAt(kWaterInk, -1)); // the oil below
        // Each step is (h - 12) / 6 rounded down and each plank one row less: h = 64 gives 8-row
        // steps and 7-row planks, alternating half a shade up and down.
        for (int k = 0; k < 6; ++k)
            canvas.FillRect(5, 7 + k * static_cast<int>((h - 12) / 6), static_cast<int>(w) - 10,
                            static_cast<int>((h - 12) / 6) - 1,
                            InkAt(look.orc ? kDarkWoodInk : kWoodInk, k % 2 ? -0.5 : 0.5));
        // Two metal legs meet at (w / 2, 0.2 h), where the flag is later set.
        canvas.Line(w / 2, h * 0.2, w / 2 - 10, h * 0.8, 2.0, InkAt(kMetalInk, 0));
        canvas.Line(w / 2, h * 0.2, w / 2 + 10, h * 0.8, 2.0, InkAt(kMetalInk, 0));
        canvas.FillEllipse(w * 0.75, h * 0.3, 6, 6, InkAt(kOilInk, 0));
        // The owner's colour on the deck's rim.
        canvas.FillRect(5, 5, static_cast<int>(w) - 10, 3, InkAt(kPlayer, 0.5));
        canvas.FillRect(5, static_cast<int>(h) - 7, static_cast<int>(w) - 10, 3,
                        InkAt(kPlayer, -0.5));
        DrawFlag(canvas, w / 2, h * 0.2 + 1);
        break;
    case TBuildingLook::Dock:
        // The pier fills the left 60% of the width, ruled every 5 pixels; the block then covers
        // from 45% of the width to the right edge, overlapping the pier.
        canvas.FillRect(2, 2, static_cast<int>(w * 0.6), static_cast<int>(h) - 4,
                        InkAt(look.orc ? kDarkWoodInk : kWoodInk, 0));
        for (int k = 0; k < static_cast<int>(h); k += 5)
            canvas.Line(2, k + 2, w * 0.6, k + 2, 1.0, InkAt(kDarkWoodInk, -1));
        DrawBlock(canvas, w * 0.45, 6, w - 3, h * 0.6, wall, cover, era, seed);
        canvas.Line(w * 0.2, h * 0.2, w * 0.2, h * 0.85, 2.0,
                    InkAt(kDarkWoodInk, 0)); // a slipway crane
        DrawFlag(canvas, w - 8, 12);
        break;
    case TBuildingLook::Bones:
        // Five bones within 30%..70% of each side, each slanting up to 3 pixels either way as it
        // runs 5 pixels down, then a larger oval in the middle.
        for (int k = 0; k < 5; ++k) {
            const auto uk = static_cast<std::uint32_t>(k);
            const double x = w * 0.3 + w * 0.4 * HashUnit(seed, uk, 5),
                         y = h * 0.3 + h * 0.4 * HashUnit(seed, uk, 6);
            canvas.Line(x, y, x + 6 * HashUnit(seed, uk, 7) - 3, y + 5, 1.6, InkAt(kBoneInk, 0.5));
        }
        canvas.FillEllipse(w / 2, h / 2, 3.5, 3, InkAt(kBoneInk, 1));
        break;
    case TBuildingLook::Rubble:
        // The heap's edge wanders between 0.75 and 1.1 of 46% of each side, and its shade follows
        // fine noise.
        canvas.Paint(
            [&](double x, double y) {
                return std::hypot((x - w / 2) / (w * 0.46), (y - h / 2) / (h * 0.46)) <
                       0.75 + 0.35 * PeriodicNoise(x, y, 8, seed);
            },
            [&](double x, double y) {
                return InkAt(kShadowInk, PeriodicNoise(x, y, 4, seed + 2));
            });
        // The stone count grows with width: w = 64 gives 4 + 4 = 8 stones, each of a random grey
        // shade.
        for (int k = 0; k < 4 + static_cast<int>(w / 16); ++k) {
            const auto uk = static_cast<std::uint32_t>(k);
            canvas.FillEllipse(w * 0.2 + w * 0.6 * HashUnit(seed, uk, 8),
                               h * 0.2 + h * 0.6 * HashUnit(seed, uk, 9), 2.5, 2,
                               InkAt(kGreyInk, HashUnit(seed, uk, 10)));
        }
        break;
    }
}

} // namespace tarnwick::demo
