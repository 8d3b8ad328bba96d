#pragma once

// The values and rules of the scenario's property dialogs: Map Properties (era and
// description), Player Properties (race, controller and computer program of players 1 to 8)
// and Starting Conditions (gold, lumber and oil). Values in, values out; the windows only show
// them. Entries 8 to 15 of the player chunks are never changed here.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

class TMapData;

inline constexpr int kPropertyPlayers = 8;
// "1 (Red):" ... "8 (Yellow):".
extern const std::array<const char*, kPropertyPlayers> kPlayerRowLabels;

// ---- Map Properties ----

inline constexpr int kDescriptionChars = 31;

struct TMapProperties {
    int Era = 0;
    std::string Description; // at most 31 characters

    static TMapProperties Read(const TMapData& map);
};

// Stores the description (cut to 31 characters, zero-terminated); changes the era when it
// differs, with the ERAX flag and version that go with it. Returns whether the era changed. A
// failing era change throws and leaves the era as it was; the new description stays.
bool ApplyMapProperties(TMapData& map, const TMapProperties& values);

// ---- Player Properties ----

enum TControllerItem { ciHuman, ciComputer, ciRescuePassive, ciRescueActive, ciNeutral };
extern const std::array<const char*, 5> kControllerItems;
// The list item an OWNR value is shown as, and the value an item writes.
TControllerItem ControllerItemOf(std::uint8_t value);
std::uint8_t ControllerValueOf(TControllerItem item);

inline constexpr int kLastAI = 82;
inline constexpr int kFirstExpansionAI = 32;
inline constexpr int kAINameBase = 159; // A.I. i is named by the unit-name table entry 159 + i

// The working copy of Player Properties.
class TPlayerProperties {
public:
    std::array<std::uint8_t, kPropertyPlayers> Race{}, Controller{}, AI{};
    int Level = 0;        // the "Displayed A.I.s" level: 0 Standard, 1 More, 2 All
    bool Zer2uZo = false; // "Zer2uZo Names"

    static TPlayerProperties Read(const TMapData& map);

    // The lowest level that lists every player's A.I.
    int RequiredLevel() const;
    bool LevelAvailable(int level) const { return level >= RequiredLevel(); }
    // The items of the A.I. lists at the current level: name and A.I. number.
    std::vector<std::pair<std::string, int>> AIList(const TMapData& map) const;
    // A player's A.I. list changed; the level moves up when the current one no longer lists
    // every A.I.
    void ChooseAI(int player, int ai);
    void ChooseLevel(int level);

    // Stores race, controller and A.I. of players 1 to 8; returns the players whose race changed.
    std::vector<int> Apply(TMapData& map) const;
};

// ---- Starting Conditions ----

inline constexpr const char* kResourceError = "Please enter an integer value from 0 to 65535.";

// 24 values: gold, lumber and oil of players 1 to 8 (field k belongs to player k / 3, resource
// k % 3).
struct TStartingConditions {
    std::array<std::uint16_t, 3 * kPropertyPlayers> Values{};

    static TStartingConditions Read(const TMapData& map);
    void Apply(TMapData& map) const;
    // Player 1's three values to players 2 to 8.
    void Duplicate();
};

// A field's text as a value: a decimal integer clamped to 0..65535, or none when it is not an
// integer.
std::optional<std::uint16_t> ParseResource(const std::string& text);

} // namespace tarnwick
