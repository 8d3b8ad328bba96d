/*
 * The working copy behind "Restriction Properties": Read copies the document's ALOW bytes and
 * clears UseDefault when the chunk is present, the editing calls change only this copy, and Apply
 * writes both back. The selected page picks two things: the byte offset of the 32-bit words being
 * edited and the name list that labels their bits. Word and SetWord reach a player's word at that
 * page's offset, so every query and edit acts on the current page only. Toggle and Duplicate also
 * clear UseDefault, so an edited copy is saved as the scenario's own chunk.
 */
#include "scenario/RestrictionProperties.h"

#include "platform/BinaryFile.h"

#include <algorithm>
#include <cctype>

namespace tarnwick {

// Each page has one 32-bit word per player, starting at its byte offset; the two spell pages share
// name list 1. For example, player 2 (index 2) on the upgrade page is read at 256 + 4 * 2 = 264.
const std::array<TRestrictionPage, kRestrictionPages> kRestrictionPageTable = {{
    {"Allowed Units/Buildings", 0, 0},
    {"Allowed Spells", 128, 1},
    {"Spells Players have at the beginning", 64, 1},
    {"Allowed Upgrades", 256, 2},
}};

namespace {

// Players 1 to 8 are shown. CellText and Duplicate go over this many words, and PlayerAt and
// Toggle keep player indices below it.
constexpr int kShownPlayers = 8;

using TNameList = std::array<std::uint16_t, kRestrictionBits>;

// Indexes into the unit-name table for each bit, per list and race (0: no item).
constexpr std::array<std::array<TNameList, 2>, 3> kNameLists = {{
    {{{1,  3,   5,  7,  9,  11,  244, 31, 246, 33, 39, 41, 43, 0,   15,  71,
       59, 248, 77, 67, 81, 252, 256, 69, 63,  65, 75, 89, 91, 254, 250, 0},
      {2,  4,   6,  8,  10, 12,  245, 32, 247, 34, 40, 42, 44, 0,   16,  72,
       60, 249, 78, 68, 82, 253, 257, 70, 64,  66, 76, 90, 92, 255, 251, 0}}},
    {{{140, 141, 0,   142, 143, 144, 145, 146, 147, 148, 149,
       150, 0,   151, 152, 153, 154, 155, 156, 157, 139},
      {140, 141, 0,   142, 143, 144, 145, 146, 147, 148, 149,
       150, 0,   151, 152, 153, 154, 155, 156, 157, 138}}},
    {{{110, 111, 106, 107, 114, 115, 118, 119, 122, 123, 0, 0, 128, 129, 0, 0, 130, 131, 132, 133},
      {112, 113, 108, 109, 116, 117, 120, 121, 124, 125,
       0,   0,   126, 127, 0,   0,   134, 135, 136, 137}}},
}};

// The list numbers that RestrictionRowName uses to choose which prefix or race word to strip.
constexpr int kSpellList = 1, kUpgradeList = 2;

// Compares only the first prefix.size() characters, ignoring case. Characters go through unsigned
// char because std::tolower is undefined for negative char values.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Removes only the first occurrence, so a name that holds the word twice keeps the second one.
void EraseFirst(std::string& text, const std::string& part) {
    const std::size_t at = text.find(part);
    if (at != std::string::npos)
        text.erase(at, part.size());
}

} // namespace

// The page starts at 0 and OrcNames is false; only the bits and the use-default flag come from the
// document.
TRestrictionProperties TRestrictionProperties::Read(const TMapData& map) {
    TRestrictionProperties values;
    values.alow_ = map.ALOW;
    values.UseDefault = !map.AlowPresent;
    return values;
}

void TRestrictionProperties::SetPage(int page) {
    page_ = std::clamp(page, 0, kRestrictionPages - 1);
}

const TRestrictionPage& TRestrictionProperties::CurrentPage() const {
    return kRestrictionPageTable[static_cast<std::size_t>(page_)];
}

// Any out-of-range list or bit gives 0, the same answer as a bit with no item, so callers need no
// checks of their own. Entries past a list's initializers are zero by aggregate initialization.
int RestrictionNameIndex(int list, bool orc, int bit) {
    if (bit < 0 || bit >= kRestrictionBits || list < 0 || list >= 3)
        return 0;
    return kNameLists[static_cast<std::size_t>(list)][orc ? 1 : 0][static_cast<std::size_t>(bit)];
}

// The bit is used only to build the fallback name, so an empty text for bit 5 gives "Item #5".
std::string RestrictionRowName(int list, int bit, std::string text) {
    if (text.empty())
        return "Item #" + std::to_string(bit);
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::erase(text, '\r');
    // Strips the first 8 characters, which are the length of "Spell - ".
    if (list == kSpellList && StartsWithNoCase(text, "Spell - "))
        text.erase(0, 8);
    if (list == kUpgradeList) {
        EraseFirst(text, "Human ");
        EraseFirst(text, "Orc ");
    }
    return text;
}

int TRestrictionProperties::NameIndex(int bit) const {
    return RestrictionNameIndex(CurrentPage().List, OrcNames, bit);
}

// The count runs to the last named bit, so unnamed bits in between still get rows. With the tables
// above this gives 31 rows for units, 21 for spells and 20 for upgrades.
int TRestrictionProperties::RowCount() const {
    int count = 0;
    for (int bit = 0; bit < kRestrictionBits; ++bit)
        if (NameIndex(bit) != 0)
            count = bit + 1;
    return count;
}

// Returns "Unused" before looking at the map, so the unit-name table is asked only for real
// indices.
std::string TRestrictionProperties::RowName(const TMapData& map, int bit) const {
    const int index = NameIndex(bit);
    if (index == 0)
        return "Unused";
    return RestrictionRowName(CurrentPage().List, bit, map.UnitText(index));
}

std::uint32_t TRestrictionProperties::Word(int player) const {
    return GetU32(&alow_[CurrentPage().Section + 4 * static_cast<std::size_t>(player)]);
}

void TRestrictionProperties::SetWord(int player, std::uint32_t value) {
    PutU32(&alow_[CurrentPage().Section + 4 * static_cast<std::size_t>(player)], value);
}

// With bit 3 and a word of 0x0000000C, the result is (0xC >> 3) & 1 = 1, so the bit is allowed.
bool TRestrictionProperties::Allowed(int player, int bit) const {
    return (Word(player) >> bit & 1) != 0;
}

// Each player adds three characters. Dropping the last two blanks leaves 22 characters for the 8
// players, with each mark at a column that is a multiple of 3.
std::string TRestrictionProperties::CellText(int bit) const {
    std::string text;
    for (int player = 0; player < kShownPlayers; ++player)
        text += Allowed(player, bit) ? "X  " : "-  ";
    text.resize(text.size() - 2);
    return text;
}

// Marks sit at character columns 0, 3, 6 and so on. Adding 1 before dividing by 3 gives each mark
// the column before it and the column after it. For example, x = 50 with charWidth = 8 gives
// column 6, and (6 + 1) / 3 = 2, the third player. A zero or negative width gives player 0.
int TRestrictionProperties::PlayerAt(int x, int charWidth) {
    if (charWidth <= 0)
        return 0;
    const int k = x / charWidth;
    return std::clamp((k + 1) / 3, 0, kShownPlayers - 1);
}

void TRestrictionProperties::Toggle(int player, int bit) {
    if (player < 0 || player >= kShownPlayers || bit < 0 || bit >= kRestrictionBits)
        return;
    // XOR flips just this one bit and leaves the player's other 31 bits as they were.
    SetWord(player, Word(player) ^ (1u << bit));
    UseDefault = false;
}

// Copies only the current page's word. The other sections of players 2 to 8 stay as they were.
void TRestrictionProperties::Duplicate() {
    for (int player = 1; player < kShownPlayers; ++player)
        SetWord(player, Word(0));
    UseDefault = false;
}

void TRestrictionProperties::ResetToDefault() {
    alow_ = DefaultRestrictions();
}

void TRestrictionProperties::Apply(TMapData& map) const {
    map.ALOW = alow_;
    map.AlowPresent = !UseDefault;
}

} // namespace tarnwick
