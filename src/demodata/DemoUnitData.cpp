#include "demodata/DemoUnitData.h"

#include "demodata/DemoSprites.h"
#include "demodata/GameFacts.h"
#include "gamedata/WarEntries.h"
#include "platform/BinaryFile.h"
#include "platform/Errors.h"

#include <algorithm>

namespace tarnwick::demo {

namespace {

// Body offsets of the unit data fields, in the order the game stores them.
enum TUdtaOffset : std::size_t {
    udConstructionFrame = 0, // 110 x u16
    udGraphicsAllEras = 220, // 127 x u16 each
    udGraphicsForest = 474,
    udGraphicsWinter = 728,
    udGraphicsWasteland = 982,
    udSight = 1236,     // 110 x u32
    udHitPoints = 1676, // 110 x u16
    udMagic = 1896,     // 110 x u8 from here on unless noted
    udBuildTime = 2006,
    udGold = 2116, // tenths
    udLumber = 2226,
    udOil = 2336,
    udTileSize = 2446, // 110 x (u16, u16)
    udBoxSize = 2886,  // 110 x (u16, u16)
    udAttackRange = 3326,
    udReactionComputer = 3436,
    udReactionHuman = 3546,
    udArmor = 3656,
    udSelectable = 3766,
    udPriority = 3876,
    udBasicDamage = 3986,
    udPiercingDamage = 4096,
    udWeaponsUpgradable = 4206,
    udArmorUpgradable = 4316,
    udMissile = 4426,
    udUnitKind = 4536,
    udDecayRate = 4646,
    udAnnoyComputer = 4756,
    udRightMouseAction = 4866, // 58 x u8, mobile units only
    udPoints = 4924,           // 110 x u16
    udCanTarget = 5144,
    udFlags = 5254,         // 110 x u32
    udGraphicsSwamp = 5694, // 127 x u16, expansion only
};

constexpr std::array<std::size_t, 4> kEraGraphicsTable = {udGraphicsForest, udGraphicsWinter,
                                                          udGraphicsWasteland, udGraphicsSwamp};

// Marks "no picture in this table, look in the era's" for types that change with the era.
constexpr std::uint16_t kSeeEraTable = 0xFFFF;

bool IsReservedEntry(int entry) {
    if (entry == kDefaultUdtaEntry || entry == kDefaultUgrdEntry || entry == kExpansionUdtaEntry)
        return true;
    for (int base : kEraTilesetBase)
        if (entry >= base && entry < base + 4)
            return true;
    return false;
}

class TEntryAllocator {
public:
    int Next() {
        while (IsReservedEntry(next_))
            ++next_;
        if (next_ >= kDemoSlotCount)
            throw ETarnwickError("The demo archive has too few slots.");
        return next_++;
    }

private:
    int next_ = 22;
};

void PutByte(std::vector<std::uint8_t>& body, std::size_t offset, int t, unsigned value) {
    body[offset + static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(std::min(value, 255u));
}

std::uint16_t GraphicsNumber(int entry) {
    return entry < 0 ? 0 : static_cast<std::uint16_t>(kGraphicsNumberBase + entry);
}

void WriteGraphicsTables(std::vector<std::uint8_t>& body, const TGraphicsPlan& plan) {
    for (int t = 0; t < kUnitTypeCount; ++t) {
        const auto ut = static_cast<std::size_t>(t);
        std::uint16_t all = GraphicsNumber(plan.AllEras[ut]);
        // Types that change with the era carry 0 or 0xFFFF here; both send the reader to the
        // era's table. Walls, drawn as terrain, have 0xFFFF in the era tables too.
        const bool perEra = plan.PerEra[0][ut] >= 0;
        if (perEra && t % 2 == 1)
            all = kSeeEraTable;
        PutU16(&body[udGraphicsAllEras + 2 * ut], all);
        for (std::size_t era = 0; era < 4; ++era) {
            std::uint16_t number = GraphicsNumber(plan.PerEra[era][ut]);
            if (t == 103 || t == 104)
                number = kSeeEraTable;
            PutU16(&body[kEraGraphicsTable[era] + 2 * ut], number);
        }
    }
}

void WriteUnitStatistics(std::vector<std::uint8_t>& body) {
    for (int t = 0; t < kUnitTypeCount; ++t) {
        const auto ut = static_cast<std::size_t>(t);
        const TUnitFacts& f = kUnitFacts[ut];
        const TUnitExtraFacts& e = kUnitExtraFacts[ut];
        PutU16(&body[udConstructionFrame + 2 * ut], e.ConstructionFrame);
        PutU32(&body[udSight + 4 * ut], f.Sight);
        PutU16(&body[udHitPoints + 2 * ut], f.HitPoints);
        PutByte(body, udMagic, t, f.Magic);
        PutByte(body, udBuildTime, t, f.BuildTime);
        PutByte(body, udGold, t, f.Gold / 10u);
        PutByte(body, udLumber, t, f.Lumber / 10u);
        PutByte(body, udOil, t, f.Oil / 10u);
        PutU16(&body[udTileSize + 4 * ut], f.TileWidth);
        PutU16(&body[udTileSize + 4 * ut + 2], f.TileHeight);
        PutU16(&body[udBoxSize + 4 * ut], f.BoxWidth);
        PutU16(&body[udBoxSize + 4 * ut + 2], f.BoxHeight);
        PutByte(body, udAttackRange, t, f.AttackRange);
        PutByte(body, udReactionComputer, t, e.ReactionComputer);
        PutByte(body, udReactionHuman, t, e.ReactionHuman);
        PutByte(body, udArmor, t, f.Armor);
        PutByte(body, udSelectable, t, e.Selectable);
        PutByte(body, udPriority, t, e.Priority);
        PutByte(body, udBasicDamage, t, f.BasicDamage);
        PutByte(body, udPiercingDamage, t, f.PiercingDamage);
        PutByte(body, udWeaponsUpgradable, t, e.WeaponsUpgradable);
        PutByte(body, udArmorUpgradable, t, e.ArmorUpgradable);
        PutByte(body, udMissile, t, e.Missile);
        PutByte(body, udUnitKind, t, e.UnitKind);
        PutByte(body, udDecayRate, t, e.DecayRate);
        PutByte(body, udAnnoyComputer, t, e.AnnoyComputer);
        if (t < 58)
            PutByte(body, udRightMouseAction, t, e.RightMouseAction);
        PutU16(&body[udPoints + 2 * ut], e.Points);
        PutByte(body, udCanTarget, t, e.CanTarget);
        PutU32(&body[udFlags + 4 * ut], f.Flags);
    }
}

// Upgrade research times and costs. The facts collected about the game do not cover the
// upgrade data, so these are plausible values in the game's proportions.
struct TUpgradeCost {
    std::uint8_t time;
    std::uint16_t gold, lumber, oil;
};

// clang-format off
constexpr std::array<TUpgradeCost, 52> kUpgradeCosts = {{
    {200,  800,   0,    0}, {250, 2400,   0,    0}, // swords
    {200,  500, 100,    0}, {250, 1500, 300,    0}, // axes
    {200,  300, 300,    0}, {250,  600, 300,    0}, // arrows
    {200,  300, 300,    0}, {250,  600, 300,    0}, // spears
    {200,  300, 300,    0}, {250,  900, 500,    0}, // human shields
    {200,  300, 300,    0}, {250,  900, 500,    0}, // orc shields
    {200,  700, 100, 1000}, {250, 2000, 250, 3000}, // human ship attack
    {200,  700, 100, 1000}, {250, 2000, 250, 3000}, // orc ship attack
    {200,  500, 500,    0}, {250, 1500, 900,    0}, // human ship armor
    {200,  500, 500,    0}, {250, 1500, 900,    0}, // orc ship armor
    {250, 1500,   0,    0}, {250, 4000,   0,    0}, // catapults
    {250, 1500,   0,    0}, {250, 4000,   0,    0}, // ballistas
    {250, 1500,   0,    0}, {250, 2000,   0,    0}, {250, 1500, 0, 0}, {250, 2500, 0, 0}, // rangers
    {250, 1500,   0,    0}, {250, 2000,   0,    0}, {250, 1500, 0, 0}, {250, 2500, 0, 0}, // berserkers
    {250, 1000,   0,    0}, {250, 1000,   0,    0}, // ogre-mages, paladins
    {  0,    0,   0,    0}, {200, 1000,   0,    0}, {200, 2000, 0, 0}, {100, 1000, 0, 0}, // spells
    {  0,    0,   0,    0}, {100,  500,   0,    0}, {200, 2500, 0, 0}, {200, 2000, 0, 0},
    {200, 2000,   0,    0}, {  0,    0,   0,    0}, {100, 1000, 0, 0}, {100, 1500, 0, 0},
    {  0,    0,   0,    0}, {150, 1500,   0,    0}, {100,  500, 0, 0}, {200, 2500, 0, 0},
    {100, 1000,   0,    0}, {200, 2000,   0,    0},
}};
// clang-format on

enum TUgrdOffset : std::size_t {
    ugTime = 0,      // 52 x u8
    ugGold = 52,     // 52 x u16
    ugLumber = 156,  // 52 x u16
    ugOil = 260,     // 52 x u16
    ugIcon = 364,    // 52 x u16
    ugGroup = 468,   // 52 x u16
    ugAffects = 572, // 52 x u32
};

} // namespace

TGraphicsPlan PlanGraphicsEntries() {
    TGraphicsPlan plan;
    plan.AllEras.fill(-1);
    for (auto& era : plan.PerEra)
        era.fill(-1);
    TEntryAllocator entries;
    for (int t = 0; t < kUnitTypeCount; ++t) {
        const auto ut = static_cast<std::size_t>(t);
        if (!UnitHasGraphics(t))
            continue;
        if (!UnitGraphicsPerEra(t)) {
            plan.AllEras[ut] = entries.Next();
            continue;
        }
        for (auto& era : plan.PerEra)
            era[ut] = entries.Next();
    }
    return plan;
}

std::vector<std::uint8_t> MakeExpansionUdtaBody(const TGraphicsPlan& plan) {
    std::vector<std::uint8_t> body(kExpansionUdtaBodyLength, 0);
    WriteGraphicsTables(body, plan);
    WriteUnitStatistics(body);
    return body;
}

std::vector<std::uint8_t> MakeBaseUdtaBody(const TGraphicsPlan& plan) {
    std::vector<std::uint8_t> body = MakeExpansionUdtaBody(plan);
    body.resize(kBaseUdtaBodyLength);
    return body;
}

std::vector<std::uint8_t> MakeUgrdBody() {
    std::vector<std::uint8_t> body(kUgrdBodyLength, 0);
    for (std::size_t u = 0; u < kUpgradeCosts.size(); ++u) {
        const TUpgradeCost& c = kUpgradeCosts[u];
        body[ugTime + u] = c.time;
        PutU16(&body[ugGold + 2 * u], c.gold);
        PutU16(&body[ugLumber + 2 * u], c.lumber);
        PutU16(&body[ugOil + 2 * u], c.oil);
        PutU16(&body[ugIcon + 2 * u], static_cast<std::uint16_t>(100 + u));
        PutU16(&body[ugGroup + 2 * u], static_cast<std::uint16_t>(u / 2));
        PutU32(&body[ugAffects + 4 * u], 0);
    }
    return body;
}

} // namespace tarnwick::demo
