/*
 * Turns a stored scenario's rule chunks into keyed facts, each tied to the bytes and bits of the
 * one chunk it was read from, and renders units and map layers as text. RuleFacts runs the private
 * TFactList through its sections in a fixed order: header, players, unit data, upgrade data and
 * restrictions. OtherBytes comes last because it reports only the bits that every earlier fact
 * left unnamed, and Take then makes the keys unique. ScenarioText prints the size, era, these
 * facts, one line per unit and every layer row by row. NamedBits is shared with the merge, which
 * uses the same facts to merge chunks bit by bit.
 */
#include "scenario/ScenarioFacts.h"

#include "platform/BinaryFile.h"
#include "scenario/RestrictionProperties.h"
#include "scenario/ScenarioProperties.h"
#include "scenario/UnitProperties.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>

namespace tarnwick {

namespace {

// Upgrade entries 0 to 51 are listed, and upgrade k takes its name from table entry
// kUpgradeNameBase + k.
constexpr int kUpgradeCount = 52, kUpgradeNameBase = 106;
// These are the unit types whose value UnitValueText reads as an amount of gold or oil rather than
// as a behaviour.
constexpr int kGoldMineType = 92, kOilPatchType = 93, kHumanPlatform = 86, kOrcPlatform = 87;
// Types below this take the passive/usual reading of the value in UnitValueText.
constexpr int kMobileTypes = 58;
// A stored value counts in these steps, so a value of 10 reads as 25000.
constexpr int kValueStep = 2500;

// Indexed by the SIDE byte; Named gives "race 3" for any byte past the end.
constexpr std::array<const char*, 3> kRaces = {"Human", "Orc", "Neutral"};
// OWNR values as the game reads them.
constexpr std::array<const char*, 8> kControllers = {
    "Computer (passive)", "Computer", "Neutral",          "Nobody",
    "Computer (4)",       "Human",    "Rescue (passive)", "Rescue (active)"};
// kResources[r] and kResourceChunks[r] go together: the name shown, and the chunk holding one
// 16-bit amount per player.
constexpr std::array<const char*, 3> kResources = {"gold", "lumber", "oil"};
constexpr std::array<const char*, 3> kResourceChunks = {"SGLD", "SLBR", "SOIL"};

// What a restriction page's bits say, by the page of kRestrictionPageTable.
struct TRestrictionWords {
    const char* Prefix; // before the item's name
    const char* Suffix; // after it
    // Set and Clear are the fact's value when its bit is 1 or 0.
    const char* Set;
    const char* Clear;
};
constexpr std::array<TRestrictionWords, kRestrictionPages> kRestrictionWords = {{
    {"", "", "allowed", "forbidden"},
    {"spell ", "", "allowed", "forbidden"},
    {"", " at the beginning", "yes", "no"},
    {"upgrade ", "", "allowed", "forbidden"},
}};

// Looks `value` up in `names`, which has `count` entries; a negative or too large value falls back
// to the table's name and the number, so controller 9 gives "controller 9".
std::string Named(const char* table, int value, std::size_t count, const char* const* names) {
    if (value >= 0 && static_cast<std::size_t>(value) < count)
        return names[value];
    return std::string(table) + " " + std::to_string(value);
}

// "Hit Points:" as "hit points".
std::string Label(const char* label) {
    std::string text(label);
    if (!text.empty() && text.back() == ':')
        text.pop_back();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Reads `f.Width` bytes at `at` as little-endian, starting from the last, most significant byte,
// so {0x3C, 0x00} gives 60. Only a signed 4-byte field is sign-extended, so 0xFFFFFFFF becomes -1,
// and the result is then multiplied by f.Scale. The caller must have checked that the bytes exist.
long long FieldValue(const std::vector<std::uint8_t>& bytes, std::size_t at, const TDataField& f) {
    long long value = 0;
    for (int k = f.Width - 1; k >= 0; --k)
        value = (value << 8) | bytes[at + static_cast<std::size_t>(k)];
    if (f.Signed && f.Width == 4 && value >= 0x80000000LL)
        value -= 0x100000000LL;
    return value * f.Scale;
}

} // namespace

// ORs the mask of every fact of `chunk` into the bytes it covers, skipping the rest fact, so the
// result is what the rest must leave out; bytes past `size` are ignored. A byte reads 0xFF when
// the facts cover all its bits, as eight restriction facts on one byte do.
std::vector<std::uint8_t> NamedBits(const std::vector<TRuleFact>& facts, const std::string& chunk,
                                    std::size_t size) {
    std::vector<std::uint8_t> named(size, 0);
    for (const TRuleFact& fact : facts)
        if (fact.Chunk == chunk && !fact.Rest)
            for (std::size_t i = fact.Offset; i < fact.Offset + fact.Width && i < size; ++i)
                named[i] |= fact.Mask;
    return named;
}

namespace {

// Collects the facts for one scenario. The section methods only append and Take hands the list
// over, so RuleFacts calls each section once and Take last.
class TFactList {
public:
    TFactList(const TPudLayers& scenario, const TNameTable& names)
        : scenario_(scenario), names_(names) {}

    const std::vector<std::uint8_t>* Chunk(const char* name) const {
        const auto found = scenario_.Rules.find(name);
        return found != scenario_.Rules.end() ? &found->second : nullptr;
    }
    // A fact over bytes [offset, offset + width) of `chunk`, when the chunk holds them.
    void Add(std::string key, std::string value, const char* chunk, std::size_t offset,
             std::size_t width) {
        // A missing chunk, or one too short for the range, yields no fact, so every fact added
        // here lies inside its chunk.
        const auto* bytes = Chunk(chunk);
        if (bytes == nullptr || offset + width > bytes->size())
            return;
        facts_.push_back({std::move(key), std::move(value), chunk, offset, width});
    }
    std::string Text(int entry) const {
        // A missing table gives empty text, which callers treat as no name; line breaks are
        // flattened so that a fact stays on one line.
        std::string text = names_ ? names_(entry) : std::string();
        std::replace(text.begin(), text.end(), '\n', ' ');
        std::erase(text, '\r');
        return text;
    }

    void Header();
    void Players();
    void UnitData();
    void UpgradeData();
    void Restrictions();
    void OtherBytes();
    // The facts, each key once: a name the table gives twice is told apart by its count.
    std::vector<TRuleFact> Take() {
        // Counts each key in order: the first keeps its key and later ones get " (2)", " (3)", so
        // a second "Footman: hit points" becomes "Footman: hit points (2)".
        std::map<std::string, int> seen;
        for (TRuleFact& fact : facts_)
            if (const int n = ++seen[fact.Key]; n > 1)
                fact.Key += " (" + std::to_string(n) + ")";
        return std::move(facts_);
    }

private:
    // A missing chunk or an out-of-range offset reads as 0; Add then drops the fact for the same
    // range, so that 0 is never shown.
    std::uint8_t Byte(const char* chunk, std::size_t at) const {
        const auto* bytes = Chunk(chunk);
        return bytes != nullptr && at < bytes->size() ? (*bytes)[at] : 0;
    }
    std::uint16_t Word(const char* chunk, std::size_t at) const {
        const auto* bytes = Chunk(chunk);
        return bytes != nullptr && at + 2 <= bytes->size() ? GetU16(bytes->data() + at) : 0;
    }
    void DataGrid(const char* chunk, const char* what, std::span<const TDataField> fields,
                  const std::vector<int>& entries, const std::function<std::string(int)>& name);

    const TPudLayers& scenario_;
    const TNameTable& names_;
    std::vector<TRuleFact> facts_;
};

void TFactList::Header() {
    Add("version", std::to_string(Word("VER ", 0)), "VER ", 0, 2);
    if (const auto* desc = Chunk("DESC")) {
        // The text stops at the first zero byte, but the fact covers the whole chunk, so the merge
        // compares all of it.
        const auto end = std::find(desc->begin(), desc->end(), std::uint8_t{0});
        Add("description", "\"" + std::string(desc->begin(), end) + "\"", "DESC", 0, desc->size());
    }
    Add("era chunk", std::to_string(Word("ERA ", 0)), "ERA ", 0, 2);
    Add("expansion era chunk", std::to_string(Word("ERAX", 0)), "ERAX", 0, 2);
}

void TFactList::Players() {
    for (int p = 0; p < kPropertyPlayers; ++p) {
        const auto at = static_cast<std::size_t>(p);
        const std::string player = "player " + std::to_string(p + 1) + ": ";
        Add(player + "race", Named("race", Byte("SIDE", at), kRaces.size(), kRaces.data()), "SIDE",
            at, 1);
        Add(player + "controller",
            Named("controller", Byte("OWNR", at), kControllers.size(), kControllers.data()), "OWNR",
            at, 1);
        // The AIPL byte selects table entry kAINameBase + ai; a leading underscore is dropped, and
        // an entry with no name shows the number instead.
        const int ai = Byte("AIPL", at);
        std::string aiName = Text(kAINameBase + ai);
        if (!aiName.empty() && aiName[0] == '_')
            aiName.erase(0, 1);
        Add(player + "A.I.", aiName.empty() ? std::to_string(ai) : aiName, "AIPL", at, 1);
        // Each resource chunk holds a 16-bit amount per player, so player p's amount lies at byte
        // 2p.
        for (std::size_t r = 0; r < kResources.size(); ++r)
            Add(player + kResources[r], std::to_string(Word(kResourceChunks[r], 2 * at)),
                kResourceChunks[r], 2 * at, 2);
    }
}

// Each field is an array over entries: entry e's value lies at field.Offset + e * field.Width, so
// offset 100, width 2 and entry 3 give byte 106. A field that runs past the chunk is skipped on
// its own, without dropping the others.
void TFactList::DataGrid(const char* chunk, const char* what, std::span<const TDataField> fields,
                         const std::vector<int>& entries,
                         const std::function<std::string(int)>& name) {
    const auto* bytes = Chunk(chunk);
    if (bytes == nullptr)
        return;
    // Byte 0 of the chunk is read as a flag, and any nonzero value means the game's defaults
    // apply.
    Add(what, Byte(chunk, 0) != 0 ? "the game's default" : "the scenario's own", chunk, 0, 1);
    for (const int entry : entries)
        for (const TDataField& field : fields) {
            const std::size_t at = static_cast<std::size_t>(field.Offset) +
                                   static_cast<std::size_t>(entry) * field.Width;
            if (at + static_cast<std::size_t>(field.Width) > bytes->size())
                continue;
            Add(name(entry) + ": " + Label(field.Label),
                std::to_string(FieldValue(*bytes, at, field)), chunk, at,
                static_cast<std::size_t>(field.Width));
        }
}

void TFactList::UnitData() {
    DataGrid("UDTA", "unit data", kUnitFields, kUnitDisplayList,
             [this](int type) { return UnitTypeName(names_, type); });
}

void TFactList::UpgradeData() {
    // Entries 0 to kUpgradeCount - 1, in order.
    std::vector<int> upgrades(kUpgradeCount);
    for (int k = 0; k < kUpgradeCount; ++k)
        upgrades[static_cast<std::size_t>(k)] = k;
    // An upgrade the table does not name shows as "upgrade k".
    DataGrid("UGRD", "upgrade data", kUpgradeFields, upgrades, [this](int k) {
        const std::string text = Text(kUpgradeNameBase + k);
        return text.empty() ? "upgrade " + std::to_string(k) : text;
    });
}

// For each player and page, reads the 32-bit word at the page's Section + 4p and makes one fact
// for each bit that has a name.
void TFactList::Restrictions() {
    const auto* alow = Chunk("ALOW");
    if (alow == nullptr)
        return;
    for (int p = 0; p < kPropertyPlayers; ++p)
        for (std::size_t page = 0; page < kRestrictionPageTable.size(); ++page) {
            const TRestrictionPage& table = kRestrictionPageTable[page];
            const TRestrictionWords& words = kRestrictionWords[page];
            const std::size_t at = table.Section + 4 * static_cast<std::size_t>(p);
            if (at + 4 > alow->size())
                continue;
            // Bit b is recorded as byte at + b/8 under mask 1 << (b % 8), so bit 10 is byte at + 1
            // with mask 0x04.
            const std::uint32_t bits = GetU32(alow->data() + at);
            for (int bit = 0; bit < kRestrictionBits; ++bit) {
                const int index = RestrictionNameIndex(table.List, false, bit);
                // An index of 0 means the bit has no row, so it gets no fact.
                if (index == 0)
                    continue;
                const std::string item = RestrictionRowName(table.List, bit, Text(index));
                // One byte of the word per fact: its bit is what the fact says.
                facts_.push_back(
                    {"player " + std::to_string(p + 1) + ": " + words.Prefix + item + words.Suffix,
                     (bits >> bit & 1U) != 0 ? words.Set : words.Clear, "ALOW",
                     at + static_cast<std::size_t>(bit / 8), 1,
                     static_cast<std::uint8_t>(1U << (bit % 8))});
            }
        }
}

// The bits of each rule chunk that no fact names, one fact per chunk.
void TFactList::OtherBytes() {
    for (const char* chunk : kRuleChunkNames) {
        const auto* bytes = Chunk(chunk);
        if (bytes == nullptr)
            continue;
        const std::vector<std::uint8_t> named = NamedBits(facts_, chunk, bytes->size());
        std::string hex;
        // A byte whose bits are all named is left out. Every other byte gives two hex digits of
        // its unnamed bits, with the named bits shown as 0: byte 0x5A with named bits 0x0F gives
        // "50".
        for (std::size_t i = 0; i < bytes->size(); ++i)
            if (named[i] != 0xFF) {
                char pair[3];
                std::snprintf(pair, sizeof pair, "%02x", (*bytes)[i] & ~named[i] & 0xFF);
                hex += pair;
            }
        // A chunk fully covered by facts gets no rest fact. Otherwise the rest fact spans the
        // whole chunk with Rest set, so NamedBits skips it.
        if (!hex.empty())
            facts_.push_back(
                {std::string(chunk) + ": other bytes", hex, chunk, 0, bytes->size(), 0xFF, true});
    }
}

} // namespace

// Each call builds a fresh list, so the merge and the text form see the same facts for the same
// scenario.
std::vector<TRuleFact> RuleFacts(const TPudLayers& scenario, const TNameTable& names) {
    TFactList list(scenario, names);
    list.Header();
    list.Players();
    list.UnitData();
    list.UpgradeData();
    list.Restrictions();
    list.OtherBytes();
    return list.Take();
}

std::string UnitTypeName(const TNameTable& names, int type) {
    // Unit type t is table entry t + 1; line breaks are flattened, and an empty name falls back to
    // "unit type t".
    std::string name = names ? names(type + 1) : std::string();
    std::replace(name.begin(), name.end(), '\n', ' ');
    std::erase(name, '\r');
    return name.empty() ? "unit type " + std::to_string(type) : name;
}

std::string OwnerName(int owner) {
    // Owners below kPropertyPlayers print one-based, so owner 0 is "player 1"; any higher owner
    // prints as neutral.
    return owner < kPropertyPlayers ? "player " + std::to_string(owner + 1) : "neutral";
}

// Gold mines, oil patches and both platforms read the value as an amount in kValueStep units, so
// value 4 on an oil patch gives "oil 10000".
std::string UnitValueText(int type, int value) {
    if (type == kGoldMineType)
        return "gold " + std::to_string(value * kValueStep);
    if (type == kOilPatchType || type == kHumanPlatform || type == kOrcPlatform)
        return "oil " + std::to_string(value * kValueStep);
    // Below kMobileTypes, 0 means passive and 1 is the usual value, which prints nothing; other
    // types print nothing for either 0 or 1.
    if (type < kMobileTypes)
        return value == 0 ? "passive" : (value == 1 ? "" : "value " + std::to_string(value));
    return value == 0 || value == 1 ? "" : "value " + std::to_string(value);
}

std::string UnitText(const TNameTable& names, const TPudUnit& unit) {
    std::string text = UnitTypeName(names, unit.type) + ", " + OwnerName(unit.Player()) + ", (" +
                       std::to_string(unit.x) + "," + std::to_string(unit.y) + ")";
    const std::string value = UnitValueText(unit.type, unit.value);
    // An empty value text adds no trailing comma.
    return value.empty() ? text : text + ", " + value;
}

std::string EraName(int era) {
    constexpr std::array<const char*, 4> kEras = {"Forest", "Winter", "Wasteland", "Swamp"};
    // Only indices 0 to 3 have names, and any other era prints as "era n".
    return Named("era", era, kEras.size(), kEras.data());
}

namespace {

// Prints `size` rows of `size` cells in hex, four digits for 16-bit cells and two otherwise; an
// empty layer prints nothing. The layer must hold at least size * size cells.
template <typename TValue>
void AddRows(std::string& text, const char* layer, const std::vector<TValue>& cells, int size) {
    if (cells.empty())
        return;
    // Eight bytes hold a space, up to four hex digits and the terminator.
    char cell[8];
    for (int y = 0; y < size; ++y) {
        text += std::string(layer) + " " + std::to_string(y) + ":";
        for (int x = 0; x < size; ++x) {
            std::snprintf(cell, sizeof cell, sizeof(TValue) == 2 ? " %04x" : " %02x",
                          static_cast<unsigned>(cells[static_cast<std::size_t>(y * size + x)]));
            text += cell;
        }
        text += '\n';
    }
}

} // namespace

// The size and era come first, then the facts in RuleFacts order, the units in stored order and
// finally the layers, so two scenarios line up line by line.
std::string ScenarioText(const TPudLayers& scenario, const TNameTable& names) {
    std::string text = "size: " + std::to_string(scenario.Size) + " x " +
                       std::to_string(scenario.Size) + "\nera: " + EraName(scenario.Era) + "\n";
    for (const TRuleFact& fact : RuleFacts(scenario, names))
        text += fact.Key + ": " + fact.Value + "\n";
    for (const TPudUnit& unit : scenario.Units)
        text += "unit: " + UnitText(names, unit) + "\n";
    AddRows(text, "tiles", scenario.Tiles, scenario.Size);
    AddRows(text, "movement", scenario.Movement, scenario.Size);
    AddRows(text, "oil", scenario.Oil, scenario.Size);
    return text;
}

} // namespace tarnwick
