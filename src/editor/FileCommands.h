#pragma once

// The file commands' rules, shared by the scenario document, the main window (which keeps the
// recent files) and the command-line tool: a new scenario, opening with the partial-load rule,
// writing, the save checks, the invalid-position check and "Save changes to X?"; and the file
// commands as the editor gives them, through the document.

#include "platform/UserDialogs.h"

#include <functional>
#include <string>

namespace tarnwick {

class TMapData;
class TMapEditor;
class TScenarioDocument;
class TUserDialogs;

// A new scenario of size x size cells in `era` with the default rules and the era's chunks.
// When the era's tileset cannot be loaded the exception leaves the document as it was.
void NewScenario(TMapData& map, int size, int era);

// What opening a file did to the document.
enum class TOpenOutcome {
    Untouched,    // the file could not be opened: the document is as it was
    PreviousKept, // the file gave no map: the document before it was put back
    NoMap,        // the file gave no map and the document before could not be kept
    PartlyRead,   // read part-way: what was read is kept, but must not overwrite the file
    Opened,
};
// Opens a PUD file; `currentName` is the name of the document before it.
TOpenOutcome OpenScenario(TMapData& map, const std::string& fileName,
                          const std::string& currentName);

// The name Save As writes: ".pud" added when the chosen name has no extension.
std::string PudFileName(std::string chosen);

// Writes the scenario as the game reads it: the region layer rebuilt, then the file written
// safely. False after the failure was reported; the old file is then untouched.
bool WriteScenario(TMapData& map, const std::string& fileName);

// The save checks in order; false after showing the failing check's message.
bool RunSaveChecks(TMapData& map, TUserDialogs& dialogs);

// Asks about each unit at an invalid position with the multi-button box; deletes those the
// user agrees to. Returns false when the user cancelled (only offered when `withCancel`;
// closing the box then counts as Cancel).
bool InvalidPositionCheck(TMapData& map, TMapEditor& editor, TUserDialogs& dialogs,
                          bool withCancel);

// File > Import of a side file: one undo step "Import"; false (and no step) when the file was
// refused, after its message.
bool ImportCommand(TMapEditor& editor, const std::string& fileName);

// "Save changes to X?": true when the command may go on; `save` runs the Save command and
// returns whether the document is unmodified afterwards.
bool SaveChangesQuestion(bool modified, const std::string& fileName, TUserDialogs& dialogs,
                         const std::function<bool()>& save);

// The editor's file commands. Open: the file, then the start locations and the invalid positions
// cleaned up as changes no undo reaches (the scenario is then modified).
TOpenOutcome OpenFileCommand(TMapEditor& editor, const std::string& fileName);
// Save writes the document's file, or asks for one like Save As (".pud" added when the chosen
// name has none); the save checks run first, the invalid positions with Cancel.
bool SaveCommand(TMapEditor& editor);
bool SaveAsCommand(TMapEditor& editor);
bool SaveFileCommand(TMapEditor& editor, const std::string& fileName);
// Before the first Save into a name a recovery copy gave: Yes saves there, No asks for another
// name, Cancel saves nothing. Yes when there is nothing to ask.
TModalResult ConfirmRecoveredName(TScenarioDocument& document);

// The filter of the PUD file choosers.
inline constexpr const char* kPudFilter = "Scenario Files (*.pud)|*.pud|All Files (*.*)|*.*";

} // namespace tarnwick
