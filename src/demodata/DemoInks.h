#pragma once

// What the demo unit pictures are drawn with: inks (a colour ramp of the demo palette, its
// number of shades and the shade of a surface lit from the side) and a pen that draws in a
// unit's own turned frame.

#include "demodata/Canvas.h"
#include "demodata/DemoPalette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarnwick::demo {

// Colour ramps with their direction: player colours run light to dark, the others dark to light.
struct TInk {
    int ramp;
    int shades;
    int base; // the shade of a surface facing neither toward nor away from the light
};

inline std::uint8_t InkAt(const TInk& ink, double light) {
    const int shade = ink.base + static_cast<int>(std::lround(light * 1.4));
    if (ink.ramp == rampPlayers)
        return PlayerShade(std::clamp(3 - shade, 0, 3));
    return Shade(ink.ramp, shade, ink.shades);
}

inline constexpr TInk kPlayer{rampPlayers, 4, 2};
inline constexpr TInk kSkinInk{rampSkin, 4, 2};
inline constexpr TInk kOrcSkinInk{rampOrcSkin, 4, 2};
inline constexpr TInk kMetalInk{rampMetal, 4, 2};
inline constexpr TInk kWoodInk{rampWood, 4, 2};
inline constexpr TInk kDarkWoodInk{rampTrunk, 4, 2};
inline constexpr TInk kGoldInk{rampGold, 4, 2};
inline constexpr TInk kStoneInk{rampStone, 4, 2};
inline constexpr TInk kOrcStoneInk{rampOrcStone, 4, 2};
inline constexpr TInk kRoofInk{rampRoof, 4, 2};
inline constexpr TInk kOilInk{rampOil, 4, 1};
inline constexpr TInk kBoneInk{rampBone, 4, 2};
inline constexpr TInk kMagicInk{rampMagic, 4, 2};
inline constexpr TInk kFireInk{rampFire, 4, 2};
inline constexpr TInk kRedInk{rampFlowerRed, 4, 1};
inline constexpr TInk kDarkInk{rampDarkGrey, 16, 4};
inline constexpr TInk kGreyInk{rampGrey, 11, 6};
inline constexpr TInk kShadowInk{rampDarkGrey, 16, 4};
inline constexpr TInk kWhiteInk{rampFoam, 4, 2};
inline constexpr TInk kGrassInk{rampGrassDark, 8, 3};
inline constexpr TInk kWaterInk{rampWaterLight, 8, 3};

// Draws in a unit's own frame: `a` along its heading, `s` to its right, both scaled.
class TPen {
public:
    TPen(TCanvas& canvas, double cx, double cy, double angle, double scale)
        : canvas_(canvas), cx_(cx), cy_(cy), fx_(std::sin(angle)), fy_(-std::cos(angle)),
          scale_(scale) {}

    // An ellipse lit from the upper left.
    void Ellipse(double a, double s, double ra, double rs, const TInk& ink) const {
        const auto centre = ToScreen(a, s);
        const double ex = centre.first, ey = centre.second; // plain names: lambdas capture them
        const double sa = ra * scale_, ss = rs * scale_;
        const double reach = std::max(sa, ss) + 1;
        canvas_.Paint(
            ex - reach, ey - reach, ex + reach, ey + reach,
            [&](double x, double y) {
                const auto [la, ls] = ToLocal(x - ex, y - ey);
                return (la / sa) * (la / sa) + (ls / ss) * (ls / ss) <= 1.0;
            },
            [&](double x, double y) {
                const double light = -((x - ex) + (y - ey)) / (reach * 1.2);
                return InkAt(ink, light);
            });
    }

    // A rectangle of half-lengths ha (along) and hs (across).
    void Box(double a, double s, double ha, double hs, const TInk& ink) const {
        const auto centre = ToScreen(a, s);
        const double ex = centre.first, ey = centre.second; // plain names: lambdas capture them
        const double sa = ha * scale_, ss = hs * scale_;
        const double reach = std::hypot(sa, ss) + 1;
        canvas_.Paint(
            ex - reach, ey - reach, ex + reach, ey + reach,
            [&](double x, double y) {
                const auto [la, ls] = ToLocal(x - ex, y - ey);
                return std::abs(la) <= sa && std::abs(ls) <= ss;
            },
            [&](double x, double y) {
                const auto [la, ls] = ToLocal(x - ex, y - ey);
                const bool rim = std::abs(la) > sa - 1 || std::abs(ls) > ss - 1;
                const double light = -((x - ex) + (y - ey)) / (reach * 1.5);
                return InkAt(ink, rim ? light - 1 : light);
            });
    }

    void Segment(double a0, double s0, double a1, double s1, double thickness,
                 const TInk& ink) const {
        const auto [x0, y0] = ToScreen(a0, s0);
        const auto [x1, y1] = ToScreen(a1, s1);
        canvas_.Line(x0, y0, x1, y1, std::max(1.0, thickness * scale_), InkAt(ink, 0.3));
    }

    // A hull: round at the stern, pointed at the bow.
    void Hull(double length, double width, const TInk& ink) const {
        const double sl = length * scale_, sw = width * scale_;
        const double reach = sl + 1;
        canvas_.Paint(
            cx_ - reach, cy_ - reach, cx_ + reach, cy_ + reach,
            [&](double x, double y) {
                const auto [la, ls] = ToLocal(x - cx_, y - cy_);
                if (std::abs(la) > sl)
                    return false;
                const double t = la / sl;
                const double half = t > 0 ? sw * (1 - std::pow(t, 1.6)) : sw * std::sqrt(1 - t * t);
                return std::abs(ls) <= half;
            },
            [&](double x, double y) {
                const auto [la, ls] = ToLocal(x - cx_, y - cy_);
                const double t = la / sl;
                const double half = t > 0 ? sw * (1 - std::pow(t, 1.6)) : sw * std::sqrt(1 - t * t);
                const bool rim = std::abs(ls) > half - 1.5;
                const double light = -((x - cx_) + (y - cy_)) / (reach * 1.5);
                return InkAt(ink, rim ? light - 1.2 : light + 0.3);
            });
    }

private:
    std::pair<double, double> ToScreen(double a, double s) const {
        const double rx = -fy_, ry = fx_; // right of the heading
        return {cx_ + scale_ * (a * fx_ + s * rx), cy_ + scale_ * (a * fy_ + s * ry)};
    }
    std::pair<double, double> ToLocal(double dx, double dy) const {
        const double rx = -fy_, ry = fx_;
        return {dx * fx_ + dy * fy_, dx * rx + dy * ry};
    }

    TCanvas& canvas_;
    double cx_, cy_, fx_, fy_, scale_;
};

} // namespace tarnwick::demo
