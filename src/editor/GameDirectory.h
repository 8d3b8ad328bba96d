#pragma once

#include <string>

namespace tarnwick {

class TUserDialogs;

inline constexpr int kExpansionEntryCount = 528;

// Checks that DIR/DATA/MAINDAT.WAR is the expansion's archive. Returns whether the search may
// go on; empties `dir` when it must ask again (or give up, when the check fails).
bool CheckGameDirectory(std::string& dir, TUserDialogs& dialogs);

// Asks for the directory while it is empty and checks it; the result is the directory, or empty
// when the user gave up.
std::string SearchGameDirectory(std::string dir, TUserDialogs& dialogs);

} // namespace tarnwick
