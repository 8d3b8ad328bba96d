#pragma once

// File > Import: rule chunks of the scenario (unit data, upgrade data, player settings,
// restrictions) from the side files of outside unit-editing tools. The map layers and the units
// are never touched, and nothing reaches the document before the whole file passed its checks.

#include <string>

namespace tarnwick {

class TMapData;
class TReadFile;
class TUserDialogs;

inline constexpr const char* kImportTitle = "Select File to Import";
inline constexpr const char* kImportFilter =
    "All War2 Utility Files|*.unt;*.un;*.up;*.pl;*.alo;*.alw|Unit Files (*.unt)|*.unt|War2Unit "
    "Unit Part (*.un)|*.un|War2Unit Upgrade Part (*.up)|*.up|War2Unit Player Part "
    "(*.pl)|*.pl|War2Unit Restriction Part (*.alo)|*.alo|PUD Rest Restriction File (*.alw)|*.alw";

// Imports the file; on failure shows "Cannot open ..." or "Error importing ..." and returns
// false with the document as it was.
bool ImportSideFile(TMapData& map, const std::string& fileName, TUserDialogs& dialogs);

// The format chosen by `fileName`'s extension, read from `file`; throws ETarnwickError with the
// format's message. The document changes only when nothing threw.
void ImportSideFileFrom(TMapData& map, TReadFile& file, const std::string& fileName);

} // namespace tarnwick
