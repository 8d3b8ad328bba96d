#pragma once

#include "scenario/ScenarioFacts.h"

#include <optional>
#include <string>
#include <vector>

// The names of the unit-name table as the game facts give them, for commands without game data.
tarnwick::TNameTable FactNames();

// The file as stored, or none after a message on standard error.
std::optional<tarnwick::TPudLayers> ReadStoredScenario(const std::string& file);

// diff [--json] A B, diff --text FILE: the exit status (0 same, 1 different, 2 trouble).
int Diff(const std::vector<std::string>& args);
