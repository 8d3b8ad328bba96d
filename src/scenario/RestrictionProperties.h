#pragma once

// The working copy of "Restriction Properties": the ALOW chunk's bit-sets of players 1 to 8,
// shown one section at a time (units and buildings, allowed spells, spells at the start,
// allowed upgrades) as 32 rows of marks.

#include "scenario/MapData.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarnwick {

inline constexpr int kRestrictionPages = 4;
inline constexpr int kRestrictionBits = 32;

struct TRestrictionPage {
    const char* Caption;
    std::size_t Section; // byte offset in ALOW
    int List;            // 0 units, 1 spells, 2 upgrades
};
extern const std::array<TRestrictionPage, kRestrictionPages> kRestrictionPageTable;

// The unit-name table index that names bit `bit` of a list (0 units, 1 spells, 2 upgrades) in
// the human or orc names; 0 for a bit that names nothing.
int RestrictionNameIndex(int list, bool orc, int bit);
// A row's name from its table text: on one line, without the spell pages' "Spell - " or the
// upgrade page's race; "Item #5" when the table has no text.
std::string RestrictionRowName(int list, int bit, std::string text);

class TRestrictionProperties {
public:
    static TRestrictionProperties Read(const TMapData& map);

    int Page() const { return page_; }
    void SetPage(int page); // clamped to 0..3
    const TRestrictionPage& CurrentPage() const;
    bool CanGoBack() const { return page_ > 0; }
    bool CanGoOn() const { return page_ < kRestrictionPages - 1; }

    bool OrcNames = false; // "Show O&rc descriptions"
    bool UseDefault = false;

    // The rows shown on the current page: up to the last bit that names an item.
    int RowCount() const;
    // The name of a row: "Unused" for a bit with no item, else the table's name on one line,
    // without the "Spell - " of the spell pages or the race of the upgrade page.
    std::string RowName(const TMapData& map, int bit) const;
    // The unit-name table index that names a row on the current page and race (0: none).
    int NameIndex(int bit) const;
    // "X" for a set bit, "-" for a clear one, for players 1 to 8, two blanks apart.
    std::string CellText(int bit) const;
    bool Allowed(int player, int bit) const;

    // The player under a click x pixels into a row's marks, with `charWidth` the width of one
    // header character.
    static int PlayerAt(int x, int charWidth);
    // Inverts one player's bit on the current page; the scenario's own restrictions are used
    // from now on.
    void Toggle(int player, int bit);
    // Player 1's bit-set of the current page to players 2 to 8.
    void Duplicate();
    // Every section back to the new-scenario restrictions; the use-default flag stays.
    void ResetToDefault();

    // The working copy into the document; with "Use Default Data" the chunk is not saved.
    void Apply(TMapData& map) const;
    const std::array<std::uint8_t, kAlowSize>& Bits() const { return alow_; }

private:
    std::uint32_t Word(int player) const;
    void SetWord(int player, std::uint32_t value);

    std::array<std::uint8_t, kAlowSize> alow_{};
    int page_ = 0;
};

} // namespace tarnwick
