#pragma once

// Commands on the scenario's units: the current player and giving units to players, selecting
// and deleting, heroes, start locations, and the race rules Player Properties calls. The mouse
// and the tools live in EditTools; the clipboard in UnitClipboard.

#include "terrain/TileMatching.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tarnwick {

class TMapEditor;

class TUnitCommands {
public:
    explicit TUnitCommands(TMapEditor& editor) : editor_(editor) {}

    int CurrentPlayer() const { return player_; }
    // Makes p the current player and gives it the selected units (with the neutral and
    // start-location questions).
    void ChoosePlayer(int player);
    void SelectAll();
    void DeselectAll();
    void DeleteSelected();
    // The Delete command: the selected units and, under a symmetry, their counterparts.
    void DeleteSelectedAndCounterparts();
    // Removes the units `doomed` marks, one flag per unit; the selection of the rest stays.
    void DeleteUnits(const std::vector<char>& doomed);
    // Deletes exactly the units on the rectangle (tiles) that stand where they may not, and says
    // in the status bar which units the terrain change removed since it began.
    void DeleteIllegalUnitsIn(const TTileRect& rect);
    // A terrain change (a stroke, a fill, a paste) begins: no unit removed by it yet.
    void BeginTerrainChange() { removedByTerrain_.clear(); }
    void DeleteIllegalUnits();
    void ChangeHeroes();
    bool HeroesExist() const;
    // Deletes surplus start locations; with the message when `tell` is set.
    void StartLocationCleanUp(bool tell);
    void AdjustUnitRaces();
    // Converts player p's walls to its race's kind after a question; true when any changed.
    bool ReplaceWalls(int p);

    bool OwnNeutrals = false; // "Players may own Neutral Units"

    // The document was replaced: player 1 again.
    void Reset() { player_ = 0; }

private:
    void GiveSelectedUnits(int player);
    void GiveCounterparts(const std::vector<std::uint8_t>& ownersBefore);
    void SelectCounterparts();

    TMapEditor& editor_;
    int player_ = 0;
    std::vector<int> removedByTerrain_; // types the terrain change removed, in order
};

// The player a digit key chooses (1-8 the players, 0 neutral), or none for other digits.
std::optional<int> PlayerOfDigitKey(int digit);

// A type's variant for a race: even human, odd orc; race-free types stay.
int TypeForRace(int type, int race);

} // namespace tarnwick
