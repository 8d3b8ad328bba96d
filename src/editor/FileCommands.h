#pragma once

// The checks and questions around the file commands: the save checks, the invalid-position
// check and "Save changes to X?". The commands themselves run in the main window, which owns
// the file name.

#include <functional>
#include <string>

namespace tarnwick {

class TMapData;
class TMapEditor;
class TUserDialogs;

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

} // namespace tarnwick
