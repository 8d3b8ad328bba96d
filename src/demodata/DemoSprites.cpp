/*
 * Draws the standing pictures of every unit type and packs them into graphics entries.
 * DrawUnitFrames picks a cell size, then for a mobile type calls DrawMobile once per stored
 * facing, and for any other type hands one canvas to DrawBuilding. DrawMobile looks up the type's
 * row in kMobileLooks and draws that look with pens rotated by the facing angle. DrawPerson and
 * DrawWeapon are shared by several looks. EncodeSpriteEntry then writes a header per frame and
 * encodes each row of the frame's opaque bounds with EncodeSpriteRow.
 */
#include "demodata/DemoSprites.h"

#include "demodata/DemoBuildings.h"
#include "demodata/DemoInks.h"
#include "demodata/DemoPalette.h"
#include "demodata/GameFacts.h"
#include "platform/BinaryFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tarnwick::demo {

namespace {

// Types below this bound are mobile units and index kMobileLooks directly, whose size is this same
// constant; types at or above it are drawn as buildings.
constexpr int kMobileTypes = 58;
// The last row of kMobileLooks; UnitGraphicsPerEra counts it as era-dependent even though it is a
// mobile type.
constexpr int kCritter = 57;
// A type at or above kMobileTypes that UnitGraphicsPerEra keeps the same in every era.
constexpr int kDeadBody = 105;
// Square cell side in pixels for ordinary mobile units; looks for which IsLarge is true get
// kLargeUnitCell (96) instead.
constexpr int kUnitCell = 72;
constexpr int kLargeUnitCell = 96;

// Picks the drawing branch in DrawMobile. None marks a type with no picture, and UnitHasGraphics
// returns false for it.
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

// Picks what DrawWeapon adds; Sword and Axe also give a person a helmet and Staff gives a hood in
// DrawPerson.
enum class TWeapon { None, Sword, Axe, Bow, Staff, Tool, Bomb, Hammer };

// One row per mobile type. `orc` switches several inks to the darker or orc-skin ones, and `scale`
// is multiplied by DrawMobile's creature or machine factor.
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
    // These looks get the 96-pixel cell; all other looks, people and riders included, get the
    // 72-pixel cell.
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
    // Worked case: facing 2 gives pi/2 (about 1.571) and facing 4 gives pi; the pen takes the
    // angle in radians.
    return facing * std::numbers::pi / 4;
}

// Coordinates are in the pen's local units, before its scale and rotation. The shapes are drawn in
// call order, so the later ones in each case lie on top.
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

// `bony` replaces skin with bone ink. The order matters: the cloak goes first, then arms, weapon
// and shield, then the head, and last the helmet or hood drawn over the head. Only Sword and Axe
// get a helmet and only Staff gets a hood, so Bow, Tool, Bomb and Hammer users stay bareheaded.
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

// Draws one facing of one mobile type, centred on the canvas, since c is half the width and the
// canvas is square. `type` must be below kMobileTypes because it indexes kMobileLooks unchecked. A
// drop shadow is drawn first in each case, so the body covers it.
void DrawMobile(TCanvas& canvas, int type, int facing, int era) {
    const TMobileLook& look = kMobileLooks[static_cast<std::size_t>(type)];
    const double c = canvas.Width() / 2.0;
    const double angle = FacingAngle(facing);
    // People and beasts are drawn at 1.6 times the unit frame's scale, machines at 1.3.
    const bool creature = look.look == TLook::Soldier || look.look == TLook::Rider ||
                          look.look == TLook::Ogre || look.look == TLook::Skeleton ||
                          look.look == TLook::Critter;
    // Worked case: a row with scale 1.00 drawn as a creature gives 1.00 * 1.6 = 1.6; a row with
    // scale 1.10 drawn as a machine gives 1.10 * 1.3 = 1.43.
    const double scale = look.scale * (creature ? 1.6 : 1.3);
    // The shadow pen sits 2 pixels right and 3 down of the body pen, so the shadow shows below and
    // to the right.
    TPen shadow(canvas, c + 2, c + 3, angle, scale);
    TPen pen(canvas, c, c, angle, scale);
    const bool flying = look.look == TLook::Gryphon || look.look == TLook::Dragon ||
                        look.look == TLook::Machine || look.look == TLook::Zeppelin ||
                        look.look == TLook::Eye || look.look == TLook::Daemon;
    // Flying looks are drawn 6 pixels higher. Their own shadows are offset 8 to 10 pixels down,
    // which leaves a visible gap under them.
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
        // The rider sits on the mount at 0.9 of the scale and is never drawn with bone ink.
        DrawPerson(TPen(canvas, c, c, angle, scale * 0.9), look, false);
        break;
    case TLook::Ogre:
        shadow.Ellipse(-1, 0, 10, 12, kShadowInk);
        pen.Ellipse(-1, 0, 8.5, 11.5, kPlayer);
        pen.Ellipse(1, -10, 3.5, 3.0, kOrcSkinInk);
        pen.Ellipse(1, 10, 3.5, 3.0, kOrcSkinInk);
        // The ogre's weapon uses a pen scaled 1.3 times larger so that it matches the bigger body.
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
        // Hull length is 34 for Battleship, 28 for Destroyer and 30 for Tanker and Transport;
        // width is 9 for Destroyer and 12 otherwise.
        const double length =
            look.look == TLook::Battleship ? 34 : (look.look == TLook::Destroyer ? 28 : 30);
        const double width = look.look == TLook::Destroyer ? 9 : 12;
        // Ship shadows use a 3 by 4 pixel offset, a little more than the foot units' 2 by 3.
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
        // One shared shadow ellipse, 22 by 11, serves both the submarine and the turtle.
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
        // Gryphon uses wood ink and Daemon red ink; Dragon uses dark ink when the row has `orc`
        // set and red otherwise.
        const TInk& hide =
            look.look == TLook::Gryphon
                ? kWoodInk
                : (look.look == TLook::Daemon ? kRedInk : (look.orc ? kDarkInk : kRedInk));
        // Worked case: with span 24 each wing is centred 13.2 units to the side with a half-width
        // of 12, so the wings meet at the body's axis; Daemon's span of 14 gives 7.7 and 7.
        const double span = look.look == TLook::Daemon ? 14 : 24;
        // This shadow sits 10 pixels below the centre, and `lifted` raises the body 6 pixels, so
        // the body and shadow are 16 pixels apart vertically.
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
        // The era is clamped to 0..3, so an era outside that range draws the fur of the nearest
        // end.
        const TInk& fur = kFur[static_cast<std::size_t>(std::clamp(era, 0, 3))];
        shadow.Ellipse(0, 0, 7, 5, kShadowInk);
        pen.Ellipse(-1, 0, 7, 5, fur);
        // Era 0 gives the head a dark ink; every other era draws the head in the fur colour.
        pen.Ellipse(6, 0, 3, 2.5, era == 0 ? kDarkInk : fur);
        break;
    }
    case TLook::None:
        break;
    }
}

} // namespace

// Returns false for any type outside 0..kUnitFactCount-1. A mobile type has graphics unless its
// look is None; every other type does, except the two wall types.
bool UnitHasGraphics(int type) {
    if (type < 0 || type >= kUnitFactCount)
        return false;
    if (type < kMobileTypes)
        return kMobileLooks[static_cast<std::size_t>(type)].look != TLook::None;
    // Walls are drawn as terrain, not as units.
    return type != 103 && type != 104;
}

// Worked cases: type 57 gives true; a building type such as 80 gives true if it has graphics; 105
// gives false; every mobile type except 57 gives false.
bool UnitGraphicsPerEra(int type) {
    // Buildings and the critters (a different animal in each era) change with the era.
    return UnitHasGraphics(type) &&
           (type == kCritter || (type >= kMobileTypes && type != kDeadBody));
}

// Does no range check: any type below kMobileTypes gives 5, and any other type gives 1.
int StoredFacings(int type) {
    return type < kMobileTypes ? 5 : 1;
}

// Returns an empty vector for a type without graphics. A mobile type gets five square canvases,
// one per facing. Any other type gets one canvas sized from its tile footprint, with each side at
// least one tile: a 3 x 2 footprint gives 96 x 64 pixels, and a zero width gives 32.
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

// Control bytes: 0x80+n skips n transparent (zero) pixels with n from 1 to 127; 0x40+n is followed
// by one colour byte repeated n times, with n from 3 to 63; n below 0x40 is followed by n literal
// pixels, n from 1 to 63. Worked case: the row 0,0,5,5,5,7 encodes as 0x82, then 0x43 0x05, then
// 0x01 0x07.
std::vector<std::uint8_t> EncodeSpriteRow(const std::uint8_t* pixels, int width) {
    std::vector<std::uint8_t> out;
    int x = 0;
    while (x < width) {
        if (pixels[x] == 0) {
            int n = 1;
            // The cap of 127 keeps 0x80+n within one byte; a longer transparent run becomes
            // several skips.
            while (x + n < width && pixels[x + n] == 0 && n < 0x7F)
                ++n;
            out.push_back(static_cast<std::uint8_t>(0x80 + n));
            x += n;
            continue;
        }
        int same = 1;
        // The cap of 63 keeps 0x40+n at or below 0x7F, so a fill byte can never be read as a skip.
        while (x + same < width && pixels[x + same] == pixels[x] && same < 0x3F)
            ++same;
        // Runs of only two equal pixels are cheaper as literals, so they go into the literal
        // branch below.
        if (same >= 3) {
            out.push_back(static_cast<std::uint8_t>(0x40 + same));
            out.push_back(pixels[x]);
            x += same;
            continue;
        }
        // Literal pixels until a skip or a fill of three or more would serve better.
        int n = 0;
        while (x + n < width && pixels[x + n] != 0 && n < 0x3F) {
            // Requiring n > 0 makes the literal take the first pixel, which is never the start of
            // a run of three because that case was handled above. This guarantees progress.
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

// Layout: u16 frame count, u16 cell width and u16 cell height (taken from the first frame; 0 for
// an empty vector). Then come 8 bytes per frame: the opaque bounds' x, y, width and height as
// single bytes, and a u32 offset of the frame's data from the start of the entry. Each frame's
// data is one u16 offset per row, relative to the frame's data, followed by the encoded rows.
std::vector<std::uint8_t> EncodeSpriteEntry(const std::vector<TCanvas>& frames) {
    const int cellWidth = frames.empty() ? 0 : frames.front().Width();
    const int cellHeight = frames.empty() ? 0 : frames.front().Height();
    std::vector<std::uint8_t> out;
    AppendU16(out, static_cast<std::uint16_t>(frames.size()));
    AppendU16(out, static_cast<std::uint16_t>(cellWidth));
    AppendU16(out, static_cast<std::uint16_t>(cellHeight));
    // This is always 6: the three u16 fields just written.
    const std::size_t headers = out.size();
    // All frame headers are reserved up front and zeroed, so the first frame's data starts right
    // after them; each header is filled in when its frame is appended.
    out.resize(headers + 8 * frames.size(), 0);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const TCanvas& frame = frames[i];
        const TCanvas::TBounds b = frame.OpaqueBounds();
        // The pointer is used only before the resize below, because that resize can reallocate
        // `out` and leave the pointer dangling.
        std::uint8_t* header = &out[headers + 8 * i];
        header[0] = static_cast<std::uint8_t>(b.x);
        header[1] = static_cast<std::uint8_t>(b.y);
        header[2] = static_cast<std::uint8_t>(b.w);
        header[3] = static_cast<std::uint8_t>(b.h);
        const std::size_t frameStart = out.size();
        PutU32(header + 4, static_cast<std::uint32_t>(frameStart));
        // The row-offset table is sized before any row is appended. Each offset is then set to the
        // current size minus frameStart, so the first row's offset is 2 * height.
        out.resize(frameStart + 2 * static_cast<std::size_t>(b.h), 0);
        // Only the opaque bounds are encoded, one row at a time, through this buffer of the
        // bounds' width.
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
