#include "demodata/DemoSprites.h"

#include "demodata/DemoPalette.h"
#include "demodata/GameFacts.h"
#include "platform/BinaryFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tarnwick::demo {

namespace {

constexpr int kMobileTypes = 58;
constexpr int kCritter = 57;
constexpr int kDeadBody = 105;
constexpr int kUnitCell = 72;
constexpr int kLargeUnitCell = 96;

// Colour ramps with their direction: player colours run light to dark, the others dark to light.
struct TInk {
    int ramp;
    int shades;
    int base; // the shade of a surface facing neither toward nor away from the light
};

std::uint8_t InkAt(const TInk& ink, double light) {
    const int shade = ink.base + static_cast<int>(std::lround(light * 1.4));
    if (ink.ramp == rampPlayers)
        return PlayerShade(std::clamp(3 - shade, 0, 3));
    return Shade(ink.ramp, shade, ink.shades);
}

constexpr TInk kPlayer{rampPlayers, 4, 2};
constexpr TInk kSkinInk{rampSkin, 4, 2};
constexpr TInk kOrcSkinInk{rampOrcSkin, 4, 2};
constexpr TInk kMetalInk{rampMetal, 4, 2};
constexpr TInk kWoodInk{rampWood, 4, 2};
constexpr TInk kDarkWoodInk{rampTrunk, 4, 2};
constexpr TInk kGoldInk{rampGold, 4, 2};
constexpr TInk kStoneInk{rampStone, 4, 2};
constexpr TInk kOrcStoneInk{rampOrcStone, 4, 2};
constexpr TInk kRoofInk{rampRoof, 4, 2};
constexpr TInk kOilInk{rampOil, 4, 1};
constexpr TInk kBoneInk{rampBone, 4, 2};
constexpr TInk kMagicInk{rampMagic, 4, 2};
constexpr TInk kFireInk{rampFire, 4, 2};
constexpr TInk kRedInk{rampFlowerRed, 4, 1};
constexpr TInk kDarkInk{rampDarkGrey, 16, 4};
constexpr TInk kGreyInk{rampGrey, 11, 6};
constexpr TInk kShadowInk{rampDarkGrey, 16, 4};
constexpr TInk kWhiteInk{rampFoam, 4, 2};
constexpr TInk kGrassInk{rampGrassDark, 8, 3};
constexpr TInk kWaterInk{rampWaterLight, 8, 3};

// Draws in a unit's own frame: `a` along its heading, `s` to its right, both scaled.
class TPen {
public:
    TPen(TCanvas& canvas, double cx, double cy, double angle, double scale)
        : canvas_(canvas), cx_(cx), cy_(cy), fx_(std::sin(angle)), fy_(-std::cos(angle)),
          scale_(scale) {}

    // An ellipse lit from the upper left.
    void Ellipse(double a, double s, double ra, double rs, const TInk& ink) const {
        const auto [ex, ey] = ToScreen(a, s);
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
        const auto [ex, ey] = ToScreen(a, s);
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

enum class TLook {
    None,
    Soldier, // any unit on foot
    Rider,
    Ogre,
    Ballista,
    Catapult,
    Tanker,
    Transport,
    Destroyer,
    Battleship,
    Submarine,
    Turtle,
    Gryphon,
    Dragon,
    Machine,
    Zeppelin,
    Eye,
    Daemon,
    Skeleton,
    Critter,
};

enum class TWeapon { None, Sword, Axe, Bow, Staff, Tool, Bomb, Hammer };

struct TMobileLook {
    TLook look;
    bool orc;
    TWeapon weapon;
    bool shield;
    double scale;
};

// clang-format off
constexpr std::array<TMobileLook, kMobileTypes> kMobileLooks = {{
    {TLook::Soldier,    false, TWeapon::Sword,  true,  1.00}, //  0 Footman
    {TLook::Soldier,    true,  TWeapon::Axe,    true,  1.05}, //  1 Grunt
    {TLook::Soldier,    false, TWeapon::Tool,   false, 0.90}, //  2 Peasant
    {TLook::Soldier,    true,  TWeapon::Tool,   false, 0.90}, //  3 Peon
    {TLook::Ballista,   false, TWeapon::None,   false, 1.00}, //  4 Ballista
    {TLook::Catapult,   true,  TWeapon::None,   false, 1.00}, //  5 Catapult
    {TLook::Rider,      false, TWeapon::Sword,  true,  1.00}, //  6 Knight
    {TLook::Ogre,       true,  TWeapon::Hammer, false, 1.00}, //  7 Ogre
    {TLook::Soldier,    false, TWeapon::Bow,    false, 0.95}, //  8 Elven Archer
    {TLook::Soldier,    true,  TWeapon::Axe,    false, 0.95}, //  9 Troll Axethrower
    {TLook::Soldier,    false, TWeapon::Staff,  false, 0.95}, // 10 Mage
    {TLook::Rider,      true,  TWeapon::Staff,  false, 1.00}, // 11 Death Knight
    {TLook::Rider,      false, TWeapon::Hammer, true,  1.00}, // 12 Paladin
    {TLook::Ogre,       true,  TWeapon::Staff,  false, 1.00}, // 13 Ogre-Mage
    {TLook::Soldier,    false, TWeapon::Bomb,   false, 0.85}, // 14 Dwarven Demolition Squad
    {TLook::Soldier,    true,  TWeapon::Bomb,   false, 0.85}, // 15 Goblin Sappers
    {TLook::Soldier,    false, TWeapon::Sword,  false, 0.90}, // 16 Attack Peasant
    {TLook::Soldier,    true,  TWeapon::Axe,    false, 0.90}, // 17 Attack Peon
    {TLook::Soldier,    false, TWeapon::Bow,    false, 1.00}, // 18 Ranger
    {TLook::Soldier,    true,  TWeapon::Axe,    false, 1.00}, // 19 Berserker
    {TLook::Soldier,    false, TWeapon::Bow,    false, 1.05}, // 20 Alleria
    {TLook::Rider,      true,  TWeapon::Staff,  false, 1.05}, // 21 Teron Gorefiend
    {TLook::Gryphon,    false, TWeapon::Hammer, false, 1.10}, // 22 Kurdran and Sky'ree
    {TLook::Ogre,       true,  TWeapon::Hammer, false, 1.05}, // 23 Dentarg
    {TLook::Soldier,    false, TWeapon::Staff,  false, 1.05}, // 24 Khadgar
    {TLook::Soldier,    true,  TWeapon::Axe,    true,  1.10}, // 25 Grom Hellscream
    {TLook::Tanker,     false, TWeapon::None,   false, 1.00}, // 26 Human Oil Tanker
    {TLook::Tanker,     true,  TWeapon::None,   false, 1.00}, // 27 Orc Oil Tanker
    {TLook::Transport,  false, TWeapon::None,   false, 1.00}, // 28 Human Transport
    {TLook::Transport,  true,  TWeapon::None,   false, 1.00}, // 29 Orc Transport
    {TLook::Destroyer,  false, TWeapon::None,   false, 1.00}, // 30 Elven Destroyer
    {TLook::Destroyer,  true,  TWeapon::None,   false, 1.00}, // 31 Troll Destroyer
    {TLook::Battleship, false, TWeapon::None,   false, 1.10}, // 32 Battleship
    {TLook::Battleship, true,  TWeapon::None,   false, 1.10}, // 33 Ogre Juggernaught
    {TLook::None,       false, TWeapon::None,   false, 1.00}, // 34
    {TLook::Dragon,     true,  TWeapon::None,   false, 1.25}, // 35 Deathwing
    {TLook::None,       false, TWeapon::None,   false, 1.00}, // 36
    {TLook::None,       false, TWeapon::None,   false, 1.00}, // 37
    {TLook::Submarine,  false, TWeapon::None,   false, 1.00}, // 38 Gnomish Submarine
    {TLook::Turtle,     true,  TWeapon::None,   false, 1.00}, // 39 Giant Turtle
    {TLook::Machine,    false, TWeapon::None,   false, 1.00}, // 40 Gnomish Flying Machine
    {TLook::Zeppelin,   true,  TWeapon::None,   false, 1.00}, // 41 Goblin Zeppelin
    {TLook::Gryphon,    false, TWeapon::Hammer, false, 1.00}, // 42 Gryphon Rider
    {TLook::Dragon,     false, TWeapon::None,   false, 1.10}, // 43 Dragon
    {TLook::Rider,      false, TWeapon::Sword,  true,  1.05}, // 44 Turalyon
    {TLook::Eye,        true,  TWeapon::None,   false, 1.00}, // 45 Eye of Kilrogg
    {TLook::Soldier,    false, TWeapon::Hammer, true,  1.05}, // 46 Danath
    {TLook::Soldier,    true,  TWeapon::Axe,    true,  1.10}, // 47 Korgath Bladefist
    {TLook::None,       false, TWeapon::None,   false, 1.00}, // 48
    {TLook::Ogre,       true,  TWeapon::Staff,  false, 1.10}, // 49 Cho'gall
    {TLook::Rider,      false, TWeapon::Sword,  true,  1.05}, // 50 Lothar
    {TLook::Soldier,    true,  TWeapon::Staff,  false, 1.00}, // 51 Gul'dan
    {TLook::Rider,      false, TWeapon::Hammer, true,  1.05}, // 52 Uther Lightbringer
    {TLook::Soldier,    true,  TWeapon::Axe,    false, 1.00}, // 53 Zuljin
    {TLook::None,       false, TWeapon::None,   false, 1.00}, // 54
    {TLook::Skeleton,   false, TWeapon::Sword,  false, 0.95}, // 55 Skeleton
    {TLook::Daemon,     true,  TWeapon::None,   false, 1.00}, // 56 Daemon
    {TLook::Critter,    false, TWeapon::None,   false, 1.00}, // 57 Critter
}};
// clang-format on

bool IsLarge(TLook look) {
    switch (look) {
    case TLook::Tanker:
    case TLook::Transport:
    case TLook::Destroyer:
    case TLook::Battleship:
    case TLook::Submarine:
    case TLook::Turtle:
    case TLook::Dragon:
    case TLook::Gryphon:
    case TLook::Zeppelin:
    case TLook::Machine:
        return true;
    default:
        return false;
    }
}

// Facing f of the five stored ones points f * 45 degrees clockwise from north.
double FacingAngle(int facing) {
    return facing * std::numbers::pi / 4;
}

void DrawWeapon(const TPen& pen, TWeapon weapon) {
    switch (weapon) {
    case TWeapon::Sword:
        pen.Segment(2, 7, 13, 7, 2.0, kMetalInk);
        pen.Segment(3, 5, 3, 9, 1.5, kGoldInk);
        break;
    case TWeapon::Axe:
        pen.Segment(0, 7, 11, 7, 1.6, kWoodInk);
        pen.Ellipse(10, 9, 2.5, 2.8, kMetalInk);
        break;
    case TWeapon::Bow:
        pen.Segment(6, -8, 9, 0, 1.2, kWoodInk);
        pen.Segment(9, 0, 6, 8, 1.2, kWoodInk);
        pen.Segment(6, -8, 6, 8, 0.8, kWhiteInk);
        break;
    case TWeapon::Staff:
        pen.Segment(-3, 7, 12, 7, 1.6, kDarkWoodInk);
        pen.Ellipse(12, 7, 2.0, 2.0, kMagicInk);
        break;
    case TWeapon::Tool:
        pen.Segment(0, 7, 10, 7, 1.4, kWoodInk);
        pen.Segment(10, 4, 10, 10, 1.6, kMetalInk);
        break;
    case TWeapon::Bomb:
        pen.Ellipse(6, 6, 3.5, 3.5, kDarkInk);
        pen.Segment(9, 7, 11, 9, 1.0, kFireInk);
        break;
    case TWeapon::Hammer:
        pen.Segment(0, 7, 11, 7, 1.6, kWoodInk);
        pen.Box(11, 7, 2.0, 3.2, kMetalInk);
        break;
    case TWeapon::None:
        break;
    }
}

void DrawPerson(const TPen& pen, const TMobileLook& look, bool bony) {
    const TInk& skin = bony ? kBoneInk : (look.orc ? kOrcSkinInk : kSkinInk);
    pen.Ellipse(-1, 0, 6.5, 8.5, kPlayer); // shoulders and cloak
    pen.Ellipse(1, -7, 2.6, 2.2, skin);    // arms
    pen.Ellipse(1, 7, 2.6, 2.2, skin);
    DrawWeapon(pen, look.weapon);
    if (look.shield)
        pen.Ellipse(3, -8, 3.2, 2.0, look.orc ? kDarkWoodInk : kMetalInk);
    pen.Ellipse(0, 0, 4.0, 4.0, skin); // head
    if (look.weapon == TWeapon::Sword || look.weapon == TWeapon::Axe)
        pen.Ellipse(-0.8, 0, 3.2, 3.4, look.orc ? kDarkInk : kMetalInk); // helmet
    if (look.weapon == TWeapon::Staff)
        pen.Ellipse(-0.8, 0, 3.0, 3.2, kPlayer); // hood
}

void DrawMobile(TCanvas& canvas, int type, int facing, int era) {
    const TMobileLook& look = kMobileLooks[static_cast<std::size_t>(type)];
    const double c = canvas.Width() / 2.0;
    const double angle = FacingAngle(facing);
    // People and beasts are drawn at 1.6 times the unit frame's scale, machines at 1.3.
    const bool creature = look.look == TLook::Soldier || look.look == TLook::Rider ||
                          look.look == TLook::Ogre || look.look == TLook::Skeleton ||
                          look.look == TLook::Critter;
    const double scale = look.scale * (creature ? 1.6 : 1.3);
    TPen shadow(canvas, c + 2, c + 3, angle, scale);
    TPen pen(canvas, c, c, angle, scale);
    const bool flying = look.look == TLook::Gryphon || look.look == TLook::Dragon ||
                        look.look == TLook::Machine || look.look == TLook::Zeppelin ||
                        look.look == TLook::Eye || look.look == TLook::Daemon;
    const TPen lifted(canvas, c, c - (flying ? 6 : 0), angle, scale);
    switch (look.look) {
    case TLook::Soldier:
    case TLook::Skeleton:
        shadow.Ellipse(-1, 0, 8, 9, kShadowInk);
        DrawPerson(pen, look, look.look == TLook::Skeleton);
        break;
    case TLook::Rider:
        shadow.Ellipse(-2, 0, 15, 8, kShadowInk);
        pen.Ellipse(-2, 0, 14, 6.5, look.orc ? kDarkInk : kGreyInk); // the mount
        pen.Ellipse(12, 0, 4.5, 3.5, look.orc ? kDarkInk : kGreyInk);
        pen.Ellipse(-3, 0, 10, 7.5, kPlayer); // caparison
        DrawPerson(TPen(canvas, c, c, angle, scale * 0.9), look, false);
        break;
    case TLook::Ogre:
        shadow.Ellipse(-1, 0, 10, 12, kShadowInk);
        pen.Ellipse(-1, 0, 8.5, 11.5, kPlayer);
        pen.Ellipse(1, -10, 3.5, 3.0, kOrcSkinInk);
        pen.Ellipse(1, 10, 3.5, 3.0, kOrcSkinInk);
        DrawWeapon(TPen(canvas, c, c, angle, scale * 1.3), look.weapon);
        pen.Ellipse(0, -4, 4.2, 4.0, kOrcSkinInk); // two heads
        pen.Ellipse(0, 4, 4.2, 4.0, kOrcSkinInk);
        break;
    case TLook::Ballista:
    case TLook::Catapult:
        shadow.Box(0, 0, 16, 11, kShadowInk);
        pen.Ellipse(-9, -11, 4, 2, kDarkWoodInk); // wheels
        pen.Ellipse(-9, 11, 4, 2, kDarkWoodInk);
        pen.Ellipse(8, -11, 4, 2, kDarkWoodInk);
        pen.Ellipse(8, 11, 4, 2, kDarkWoodInk);
        pen.Box(0, 0, 15, 9, kWoodInk);
        if (look.look == TLook::Ballista) {
            pen.Segment(8, -14, 12, 0, 2.0, kWoodInk);
            pen.Segment(12, 0, 8, 14, 2.0, kWoodInk);
            pen.Segment(-10, 0, 18, 0, 2.0, kMetalInk);
        } else {
            pen.Segment(-8, 0, 10, 0, 3.0, kDarkWoodInk);
            pen.Ellipse(11, 0, 4, 4, kDarkWoodInk);
            pen.Ellipse(11, 0, 2.5, 2.5, kStoneInk);
        }
        pen.Box(-12, 0, 2.5, 4, kPlayer);
        break;
    case TLook::Tanker:
    case TLook::Transport:
    case TLook::Destroyer:
    case TLook::Battleship: {
        const double length =
            look.look == TLook::Battleship ? 34 : (look.look == TLook::Destroyer ? 28 : 30);
        const double width = look.look == TLook::Destroyer ? 9 : 12;
        TPen(canvas, c + 3, c + 4, angle, scale).Hull(length, width, kShadowInk);
        pen.Hull(length, width, look.orc ? kDarkWoodInk : kWoodInk);
        if (look.look == TLook::Tanker) {
            pen.Ellipse(-10, 0, 6, 6, kOilInk);
            pen.Ellipse(3, 0, 6, 6, kOilInk);
            pen.Box(15, 0, 3, 4, kPlayer);
        } else if (look.look == TLook::Transport) {
            pen.Box(-4, 0, 14, 7, kWoodInk);
            pen.Box(-4, 0, 3, 11, kPlayer); // sail
        } else if (look.look == TLook::Destroyer) {
            pen.Segment(-14, 0, 16, 0, 1.5, kDarkWoodInk);
            pen.Box(0, 0, 2.5, 10, kPlayer);
            pen.Box(-13, 0, 2, 6, kPlayer);
        } else {
            pen.Box(-4, 0, 18, 8, look.orc ? kDarkInk : kMetalInk);
            pen.Ellipse(8, 0, 5, 5, kGreyInk);
            pen.Segment(8, 0, 20, 0, 2.5, kDarkInk);
            pen.Ellipse(-12, 0, 4, 4, kPlayer);
        }
        break;
    }
    case TLook::Submarine:
    case TLook::Turtle:
        TPen(canvas, c + 2, c + 3, angle, scale).Ellipse(0, 0, 22, 11, kShadowInk);
        if (look.look == TLook::Submarine) {
            pen.Ellipse(0, 0, 22, 8, kMetalInk);
            pen.Box(2, 0, 5, 3, kPlayer);
            pen.Segment(-22, -5, -22, 5, 1.5, kDarkInk);
        } else {
            pen.Ellipse(16, 0, 5, 4, kOrcSkinInk);
            pen.Ellipse(-8, -12, 4, 2.5, kOrcSkinInk);
            pen.Ellipse(-8, 12, 4, 2.5, kOrcSkinInk);
            pen.Ellipse(0, 0, 16, 13, kDarkWoodInk);
            pen.Ellipse(0, 0, 9, 7, kPlayer);
        }
        break;
    case TLook::Gryphon:
    case TLook::Dragon:
    case TLook::Daemon: {
        const TInk& hide =
            look.look == TLook::Gryphon
                ? kWoodInk
                : (look.look == TLook::Daemon ? kRedInk : (look.orc ? kDarkInk : kRedInk));
        const double span = look.look == TLook::Daemon ? 14 : 24;
        TPen(canvas, c + 4, c + 10, angle, scale).Ellipse(-2, 0, 10, span, kShadowInk);
        lifted.Ellipse(-2, -span * 0.55, 7, span * 0.5, hide); // wings
        lifted.Ellipse(-2, span * 0.55, 7, span * 0.5, hide);
        lifted.Ellipse(-4, 0, 13, 6, hide);
        lifted.Ellipse(10, 0, 4.5, 3.8, hide);
        lifted.Segment(-16, 0, -26, 0, 2.0, hide);
        if (look.look == TLook::Gryphon) {
            lifted.Ellipse(-2, 0, 4, 4, kPlayer); // the rider
            DrawWeapon(lifted, look.weapon);
        } else {
            lifted.Ellipse(-3, 0, 5, 2.5, kPlayer);
        }
        break;
    }
    case TLook::Machine:
        TPen(canvas, c + 4, c + 10, angle, scale).Ellipse(0, 0, 14, 14, kShadowInk);
        lifted.Box(0, 0, 10, 5, kWoodInk);
        lifted.Segment(6, -18, 6, 18, 2.0, kMetalInk);
        lifted.Segment(-8, -10, -8, 10, 2.0, kMetalInk);
        lifted.Ellipse(0, 0, 4, 3, kPlayer);
        break;
    case TLook::Zeppelin:
        TPen(canvas, c + 4, c + 10, angle, scale).Ellipse(0, 0, 24, 12, kShadowInk);
        lifted.Ellipse(0, 0, 24, 12, kGreyInk);
        lifted.Box(0, 0, 18, 2.5, kPlayer);
        lifted.Ellipse(-22, 0, 3, 8, kDarkInk);
        break;
    case TLook::Eye:
        TPen(canvas, c + 3, c + 8, angle, scale).Ellipse(0, 0, 6, 6, kShadowInk);
        lifted.Ellipse(0, 0, 6.5, 6.5, kBoneInk);
        lifted.Ellipse(3, 0, 3.2, 3.2, kRedInk);
        lifted.Ellipse(4.5, 0, 1.3, 1.3, kDarkInk);
        lifted.Ellipse(-5, -3, 2, 1, kPlayer);
        break;
    case TLook::Critter: {
        // A sheep, a seal, a pig and a boar.
        static constexpr std::array<TInk, 4> kFur = {kWhiteInk, kGreyInk, kSkinInk, kDarkWoodInk};
        const TInk& fur = kFur[static_cast<std::size_t>(std::clamp(era, 0, 3))];
        shadow.Ellipse(0, 0, 7, 5, kShadowInk);
        pen.Ellipse(-1, 0, 7, 5, fur);
        pen.Ellipse(6, 0, 3, 2.5, era == 0 ? kDarkInk : fur);
        break;
    }
    case TLook::None:
        break;
    }
}

// Buildings are drawn from above with a little of their south face showing.
struct TBuildingLook {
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
    int feature; // a detail of the kind: 0 none, 1 chimney, 2 fire, 3 magic, 4 logs, 5 tanks, 6
                 // field, 7 cannon
};

TBuildingLook BuildingLook(int type) {
    using B = TBuildingLook;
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
    default:
        return {B::Rubble, false, 0};
    }
}

void DrawEraTouch(TCanvas& canvas, int era, double x0, double y0, double x1, double y1,
                  std::uint32_t seed) {
    // Snow along the roof's upper edge in winter, moss in the swamp, cracks in the wasteland.
    if (era == 0)
        return;
    for (int k = 0; k < 10; ++k) {
        const auto uk = static_cast<std::uint32_t>(k);
        const double x = x0 + (x1 - x0) * HashUnit(seed, uk, 1);
        const double y = era == 1 ? y0 + 1.5 : y0 + (y1 - y0) * HashUnit(seed, uk, 2);
        if (era == 1)
            canvas.FillEllipse(x, y, 3.5, 1.6, Shade(rampFoam, 3, 4));
        else if (era == 3)
            canvas.FillEllipse(x, y, 2.0, 1.4, Shade(rampGrassDark, 2));
        else
            canvas.Line(x, y, x + 3, y + 2, 1.0, Shade(rampDarkGrey, 2, 16));
    }
}

void DrawFlag(TCanvas& canvas, double x, double y) {
    canvas.Line(x, y, x, y - 12, 1.2, Shade(rampDarkGrey, 3, 16));
    canvas.FillRect(static_cast<int>(x) + 1, static_cast<int>(y) - 12, 6, 4, PlayerShade(1));
    canvas.FillRect(static_cast<int>(x) + 1, static_cast<int>(y) - 9, 6, 1, PlayerShade(3));
}

void DrawBlock(TCanvas& canvas, double x0, double y0, double x1, double y1, const TInk& wall,
               const TInk& roof, int era, std::uint32_t seed) {
    const double face = std::max(4.0, (y1 - y0) * 0.22);
    TPen flat(canvas, 0, 0, 0, 1);
    // South face, then the roof with a ridge.
    canvas.Paint(
        x0, y1 - face, x1, y1, [&](double, double) { return true; },
        [&](double x, double) {
            return InkAt(wall, (static_cast<int>(x) % 6 == 0) ? -1.5 : -0.5);
        });
    canvas.Paint(
        x0, y0, x1, y1 - face, [&](double, double) { return true; },
        [&](double x, double y) {
            const double mid = (y0 + y1 - face) / 2;
            const double light = y < mid ? 0.8 : -0.4;
            const bool shingle =
                static_cast<int>(y - y0) % 4 == 3 ||
                static_cast<int>(x - x0 + (static_cast<int>(y - y0) / 4) * 3) % 7 == 6;
            return InkAt(roof, shingle ? light - 1 : light);
        });
    canvas.Line(x0 + 1, (y0 + y1 - face) / 2, x1 - 1, (y0 + y1 - face) / 2, 1.2, InkAt(roof, 1.5));
    DrawEraTouch(canvas, era, x0, y0, x1, y1 - face, seed);
    // A door in the south face.
    const double dx = (x0 + x1) / 2;
    canvas.FillRect(static_cast<int>(dx) - 2, static_cast<int>(y1 - face + 1), 5,
                    static_cast<int>(face) - 1, Shade(rampDarkGrey, 1, 16));
}

void DrawBuilding(TCanvas& canvas, int type, int era) {
    const TBuildingLook look = BuildingLook(type);
    const double w = canvas.Width(), h = canvas.Height();
    const std::uint32_t seed =
        Hash(static_cast<std::uint32_t>(type), static_cast<std::uint32_t>(era), 77);
    const TInk& wall = look.orc ? kOrcStoneInk : kStoneInk;
    const TInk& roof = look.orc ? kOrcStoneInk : kRoofInk;
    const TInk orcRoof{rampTrunk, 4, 2};
    const TInk& cover = look.orc ? orcRoof : roof;
    switch (look.shape) {
    case TBuildingLook::House: {
        canvas.FillRect(3, 4, static_cast<int>(w) - 4, static_cast<int>(h) - 5,
                        Shade(rampDarkGrey, 1, 16)); // shadow
        double x1 = w - 3, y1 = h - 3;
        if (look.feature == 6) { // a farm: a small house beside its field
            for (int row = 0; row < 5; ++row)
                canvas.Line(w * 0.55, h * 0.35 + row * 5, w - 4, h * 0.35 + row * 5, 2.0,
                            InkAt(kGrassInk, row % 2 ? -1 : 0.5));
            x1 = w * 0.62;
            y1 = h * 0.75;
        }
        DrawBlock(canvas, 2, 3, x1, y1, wall, cover, era, seed);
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
        if (look.feature == 5) {
            canvas.FillEllipse(w * 0.3, h * 0.35, 7, 7, InkAt(kMetalInk, 0.5));
            canvas.FillEllipse(w * 0.3, h * 0.35, 4, 4, InkAt(kOilInk, 0));
        }
        DrawFlag(canvas, x1 - 4, 14);
        break;
    }
    case TBuildingLook::Tower: {
        const double cx = w / 2, cy = h / 2 + 2, r = w * 0.36;
        canvas.FillEllipse(cx + 3, cy + 3, r, r * 0.9, Shade(rampDarkGrey, 1, 16));
        TPen(canvas, cx, cy, 0, 1).Ellipse(0, 0, r, r, wall);
        TPen(canvas, cx, cy - 3, 0, 1).Ellipse(0, 0, r * 0.75, r * 0.75, cover);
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
        DrawBlock(canvas, 4, 10, w - 4, h - 4, wall, cover, era, seed);
        // Corner towers for the bigger halls, and a keep in the middle.
        const double r = 9 + 2 * look.feature;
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
        TPen pen(canvas, w / 2, h / 2, 0, 1);
        pen.Ellipse(2, 0, w * 0.46, w * 0.42, TInk{rampRock, 8, 3});
        pen.Ellipse(6, -6, w * 0.25, w * 0.22, TInk{rampRock, 8, 5});
        canvas.FillEllipse(w / 2, h * 0.68, 9, 7, Shade(rampDarkGrey, 0, 16)); // the entrance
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
        canvas.Paint(
            [&](double x, double y) {
                const double n = PeriodicNoise(x, y, 16, seed);
                return std::hypot((x - w / 2) / (w * 0.45), (y - h / 2) / (h * 0.42)) <
                       0.7 + 0.5 * n;
            },
            [&](double x, double y) {
                const double sheen = PeriodicNoise(x, y, 4, seed + 1);
                return sheen > 0.72 ? Shade(rampMagic, 0, 4) : InkAt(kOilInk, sheen - 0.5);
            });
        break;
    case TBuildingLook::Marker:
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
                const double d = std::hypot(x - w / 2, y - h / 2) / (w * 0.45);
                return d > 0.8 ? InkAt(kStoneInk, 0) : InkAt(kMagicInk, 1 - 2 * d);
            });
        break;
    case TBuildingLook::Portal:
        TPen(canvas, w / 2, h / 2, 0, 1).Ellipse(0, 0, w * 0.45, w * 0.45, kDarkInk);
        TPen(canvas, w / 2, h / 2, 0, 1)
            .Ellipse(0, 0, w * 0.3, w * 0.3, TInk{rampFlowerBlue, 4, 1});
        TPen(canvas, w / 2, h / 2, 0, 1).Ellipse(0, 0, w * 0.15, w * 0.15, kMagicInk);
        break;
    case TBuildingLook::Stone:
        canvas.FillEllipse(w / 2 + 3, h * 0.7, w * 0.3, h * 0.12, Shade(rampDarkGrey, 1, 16));
        TPen(canvas, w / 2, h / 2, 0, 1).Box(0, 0, h * 0.35, w * 0.2, kGreyInk);
        for (int k = 0; k < 3; ++k)
            canvas.FillRect(static_cast<int>(w / 2) - 3, static_cast<int>(h * 0.3) + 7 * k, 6, 2,
                            InkAt(kMagicInk, 1));
        break;
    case TBuildingLook::Platform:
        canvas.FillRect(4, 6, static_cast<int>(w) - 8, static_cast<int>(h) - 10,
                        InkAt(kWaterInk, -1)); // the oil below
        for (int k = 0; k < 6; ++k)
            canvas.FillRect(5, 7 + k * static_cast<int>((h - 12) / 6), static_cast<int>(w) - 10,
                            static_cast<int>((h - 12) / 6) - 1,
                            InkAt(look.orc ? kDarkWoodInk : kWoodInk, k % 2 ? -0.5 : 0.5));
        canvas.Line(w / 2, h * 0.2, w / 2 - 10, h * 0.8, 2.0, InkAt(kMetalInk, 0));
        canvas.Line(w / 2, h * 0.2, w / 2 + 10, h * 0.8, 2.0, InkAt(kMetalInk, 0));
        canvas.FillEllipse(w * 0.75, h * 0.3, 6, 6, InkAt(kOilInk, 0));
        DrawFlag(canvas, w / 2, h * 0.2 + 1);
        break;
    case TBuildingLook::Dock:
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
        for (int k = 0; k < 5; ++k) {
            const auto uk = static_cast<std::uint32_t>(k);
            const double x = w * 0.3 + w * 0.4 * HashUnit(seed, uk, 5),
                         y = h * 0.3 + h * 0.4 * HashUnit(seed, uk, 6);
            canvas.Line(x, y, x + 6 * HashUnit(seed, uk, 7) - 3, y + 5, 1.6, InkAt(kBoneInk, 0.5));
        }
        canvas.FillEllipse(w / 2, h / 2, 3.5, 3, InkAt(kBoneInk, 1));
        break;
    case TBuildingLook::Rubble:
        canvas.Paint(
            [&](double x, double y) {
                return std::hypot((x - w / 2) / (w * 0.46), (y - h / 2) / (h * 0.46)) <
                       0.75 + 0.35 * PeriodicNoise(x, y, 8, seed);
            },
            [&](double x, double y) {
                return InkAt(kShadowInk, PeriodicNoise(x, y, 4, seed + 2));
            });
        for (int k = 0; k < 4 + static_cast<int>(w / 16); ++k) {
            const auto uk = static_cast<std::uint32_t>(k);
            canvas.FillEllipse(w * 0.2 + w * 0.6 * HashUnit(seed, uk, 8),
                               h * 0.2 + h * 0.6 * HashUnit(seed, uk, 9), 2.5, 2,
                               InkAt(kGreyInk, HashUnit(seed, uk, 10)));
        }
        break;
    }
}

} // namespace

bool UnitHasGraphics(int type) {
    if (type < 0 || type >= kUnitFactCount)
        return false;
    if (type < kMobileTypes)
        return kMobileLooks[static_cast<std::size_t>(type)].look != TLook::None;
    // Walls are drawn as terrain, not as units.
    return type != 103 && type != 104;
}

bool UnitGraphicsPerEra(int type) {
    // Buildings and the critters (a different animal in each era) change with the era.
    return UnitHasGraphics(type) &&
           (type == kCritter || (type >= kMobileTypes && type != kDeadBody));
}

int StoredFacings(int type) {
    return type < kMobileTypes ? 5 : 1;
}

std::vector<TCanvas> DrawUnitFrames(int type, int era) {
    std::vector<TCanvas> frames;
    if (!UnitHasGraphics(type))
        return frames;
    if (type < kMobileTypes) {
        const int cell =
            IsLarge(kMobileLooks[static_cast<std::size_t>(type)].look) ? kLargeUnitCell : kUnitCell;
        for (int facing = 0; facing < StoredFacings(type); ++facing) {
            frames.emplace_back(cell, cell);
            DrawMobile(frames.back(), type, facing, era);
        }
        return frames;
    }
    const TUnitFacts& facts = kUnitFacts[static_cast<std::size_t>(type)];
    frames.emplace_back(std::max(1, static_cast<int>(facts.TileWidth)) * 32,
                        std::max(1, static_cast<int>(facts.TileHeight)) * 32);
    DrawBuilding(frames.back(), type, era);
    return frames;
}

std::vector<std::uint8_t> EncodeSpriteRow(const std::uint8_t* pixels, int width) {
    std::vector<std::uint8_t> out;
    int x = 0;
    while (x < width) {
        if (pixels[x] == 0) {
            int n = 1;
            while (x + n < width && pixels[x + n] == 0 && n < 0x7F)
                ++n;
            out.push_back(static_cast<std::uint8_t>(0x80 + n));
            x += n;
            continue;
        }
        int same = 1;
        while (x + same < width && pixels[x + same] == pixels[x] && same < 0x3F)
            ++same;
        if (same >= 3) {
            out.push_back(static_cast<std::uint8_t>(0x40 + same));
            out.push_back(pixels[x]);
            x += same;
            continue;
        }
        // Literal pixels until a skip or a fill of three or more would serve better.
        int n = 0;
        while (x + n < width && pixels[x + n] != 0 && n < 0x3F) {
            if (x + n + 2 < width && pixels[x + n] == pixels[x + n + 1] &&
                pixels[x + n] == pixels[x + n + 2] && n > 0)
                break;
            ++n;
        }
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), pixels + x, pixels + x + n);
        x += n;
    }
    return out;
}

std::vector<std::uint8_t> EncodeSpriteEntry(const std::vector<TCanvas>& frames) {
    const int cellWidth = frames.empty() ? 0 : frames.front().Width();
    const int cellHeight = frames.empty() ? 0 : frames.front().Height();
    std::vector<std::uint8_t> out;
    AppendU16(out, static_cast<std::uint16_t>(frames.size()));
    AppendU16(out, static_cast<std::uint16_t>(cellWidth));
    AppendU16(out, static_cast<std::uint16_t>(cellHeight));
    const std::size_t headers = out.size();
    out.resize(headers + 8 * frames.size(), 0);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const TCanvas& frame = frames[i];
        const TCanvas::TBounds b = frame.OpaqueBounds();
        std::uint8_t* header = &out[headers + 8 * i];
        header[0] = static_cast<std::uint8_t>(b.x);
        header[1] = static_cast<std::uint8_t>(b.y);
        header[2] = static_cast<std::uint8_t>(b.w);
        header[3] = static_cast<std::uint8_t>(b.h);
        const std::size_t frameStart = out.size();
        PutU32(header + 4, static_cast<std::uint32_t>(frameStart));
        out.resize(frameStart + 2 * static_cast<std::size_t>(b.h), 0);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(b.w));
        for (int j = 0; j < b.h; ++j) {
            PutU16(&out[frameStart + 2 * static_cast<std::size_t>(j)],
                   static_cast<std::uint16_t>(out.size() - frameStart));
            for (int k = 0; k < b.w; ++k)
                row[static_cast<std::size_t>(k)] = frame.At(b.x + k, b.y + j);
            const std::vector<std::uint8_t> encoded = EncodeSpriteRow(row.data(), b.w);
            out.insert(out.end(), encoded.begin(), encoded.end());
        }
    }
    return out;
}

} // namespace tarnwick::demo
