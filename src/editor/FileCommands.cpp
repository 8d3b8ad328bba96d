/*
 * Carries out the editor's file commands: new, open, save, save as, import and the save-changes
 * question, plus the checks a map must pass. Open and save go through TScenarioDocument. After an
 * open, the start-location clean-up and the invalid-position check run inside document.Unrecorded.
 * Before a save, RunSaveChecks, the same clean-up and the position check run in that order, and
 * any false result stops the save. All questions and errors go through TUserDialogs.
 */
#include "editor/FileCommands.h"

#include "editor/MapEditor.h"
#include "editor/ScenarioDocument.h"
#include "editor/UnitRoles.h"
#include "platform/UserDialogs.h"
#include "scenario/MapData.h"
#include "scenario/SideFileImport.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <vector>

namespace tarnwick {

void NewScenario(TMapData& map, int size, int era) {
    map.NewMap(size, era); // leaves the document alone when the tileset fails
    map.SetDefaults();
    map.SetEraChunks(era);
}

TOpenOutcome OpenScenario(TMapData& map, const std::string& fileName,
                          const std::string& currentName) {
    // A file that gives no map at all must not cost the open scenario: it comes back as it was.
    std::optional<std::vector<std::uint8_t>> previous;
    try {
        if (map.HasMap())
            previous = map.PudBytes();
    } catch (const std::exception&) {
        // No copy can be made (memory): the open goes on, and a file without a map then leaves
        // a new map instead of the old one, as it would without a scenario open.
    }
    // Outcomes in order: a full load; a failure that left the document untouched; a failure that
    // read no map, where the copied bytes are reloaded under currentName if a copy exists;
    // otherwise PartlyRead while some map is present, and NoMap when none is.
    if (map.LoadFromPud(fileName)) // sets the defaults once the file is open
        return TOpenOutcome::Opened;
    if (!map.LastLoadTouchedDocument())
        return TOpenOutcome::Untouched;
    if (!map.LastLoadReadMap()) {
        if (previous && map.LoadFromPudBytes(currentName, std::move(*previous)))
            return TOpenOutcome::PreviousKept;
        return map.HasMap() ? TOpenOutcome::PartlyRead : TOpenOutcome::NoMap;
    }
    return TOpenOutcome::PartlyRead;
}

std::string PudFileName(std::string chosen) {
    // Only a missing extension gets ".pud": "forest" becomes "forest.pud", and "forest.txt" stays
    // as it is.
    if (std::filesystem::path(chosen).extension().empty())
        chosen += ".pud";
    return chosen;
}

bool WriteScenario(TMapData& map, const std::string& fileName) {
    // Regions are rebuilt on every write, just before the file is saved.
    map.RebuildRegions();
    return map.SaveToPud(fileName);
}

bool RunSaveChecks(TMapData& map, TUserDialogs& dialogs) {
    auto fail = [&](const std::string& text) {
        ShowError(dialogs, text);
        return false;
    };
    if (map.Units.empty())
        return fail("The map is empty. Place one or more units and then try saving again.");
    // Only controller entries 0 to 7 are searched here; entries 8 to 15 are overwritten at the end
    // of the checks anyway.
    if (std::none_of(map.OWNR.begin(), map.OWNR.begin() + 8, [](std::uint8_t c) { return c == 5; }))
        return fail("There are no human controlled players. Please select Player Properties in the "
                    "Player menu, set one of "
                    "the player's controller to human and then try saving again");
    std::array<int, 8> units{};
    std::array<bool, 8> start{}, others{};
    // For owners 0 to 7 this gathers the unit count, whether the owner has a start location, and
    // whether it has any other unit; owners above 7 are skipped.
    for (const TPudUnit& unit : map.Units) {
        const int owner = unit.Player();
        if (owner > 7)
            continue;
        ++units[static_cast<std::size_t>(owner)];
        (IsStartLocation(unit.type) ? start : others)[static_cast<std::size_t>(owner)] = true;
    }
    for (std::size_t p = 0; p < 8; ++p) {
        const std::uint8_t c = map.OWNR[p];
        // Rescue players join whoever reaches their units: they start nowhere, and keep them.
        const bool rescue =
            others[p] && (c == kControllerRescuePassive || c == kControllerRescueActive);
        // A player with ordinary units needs a start location unless its controller is one of the
        // two rescue kinds.
        if (others[p] && !start[p] && !rescue)
            return fail("There is no start location for Player " + std::to_string(p + 1) + " !");
        // A player with a start location keeps a controller of 2 or 4 to 7 and is set to
        // kControllerHuman otherwise; a player without one that is not rescue becomes nobody.
        if (start[p] && c != 2 && !(c >= 4 && c <= 7))
            map.OWNR[p] = kControllerHuman;
        if (!start[p] && !rescue)
            map.OWNR[p] = kControllerNobody;
    }
    int players = 0;
    for (std::size_t p = 0; p < 8; ++p)
        players += start[p] || others[p];
    // With no player owning units there is no limit to exceed.
    if (players > 0) {
        // The cap is split among players that own anything, by integer division: if the limit
        // comes to 400 and player 2 owns 410, the message asks to remove 10.
        const int limit = kMaxUnits / players;
        for (std::size_t p = 0; p < 8; ++p)
            if (units[p] > limit)
                return fail("Player " + std::to_string(p + 1) +
                            " has too many units! Please remove " +
                            std::to_string(units[p] - limit) + " of them.");
    }
    // Once all checks pass, entries 8 to 14 are set to nobody and entry 15 to neutral.
    for (std::size_t p = 8; p < 15; ++p)
        map.OWNR[p] = kControllerNobody;
    map.OWNR[15] = kControllerNeutral;
    return true;
}

bool InvalidPositionCheck(TMapData& map, TMapEditor& editor, TUserDialogs& dialogs,
                          bool withCancel) {
    const bool allowed = editor.Placement().AllowIllegalPositions;
    // The check runs with illegal positions disallowed whatever the user's setting, and the
    // earlier value is put back after the loop.
    editor.Placement().AllowIllegalPositions = false;
    const TPlacementOptions options = editor.Placement();
    bool completed = true;
    // i advances only when a unit stays; a deletion shifts the next unit into index i.
    for (std::size_t i = 0; i < map.Units.size();) {
        const TPudUnit& unit = map.Units[i];
        const TPlacementRefusal refusal =
            CheckUnitPosition(map, options, unit.type, unit.x, unit.y, &unit, unit.Player());
        if (refusal == TPlacementRefusal::None) {
            ++i;
            continue;
        }
        // The question, then the reason in the status bar's words.
        const std::string text =
            "The " + map.UnitText(unit.type + 1) + " at (" + std::to_string(unit.x) + "," +
            std::to_string(unit.y) +
            ") is at an invalid position. Delete it ?\r(refused: " + RefusalText(refusal) + ")";
        // The answer is the button's index in the list: 0 Yes, 1 No, 2 No to all, 3 Cancel where
        // it is offered.
        const int answer = dialogs.MyMessage(
            "Warning", text, withCancel ? "&Yes|&No|N&o to all|&Cancel" : "&Yes|&No|N&o to all",
            withCancel ? 3 : 1, 0);
        if (answer == 0) {
            editor.Units().DeselectAll();
            // The unit is made the only selection, so DeleteSelected removes exactly it.
            map.Units[i].owner |= kOwnerSelectedBit;
            editor.Units().DeleteSelected();
            continue; // the next unit moved into this place
        }
        // No to all stops asking but still counts as completed.
        if (answer == 2)
            break;
        // Closing the box without a button means Cancel where the box offers one.
        if (withCancel && (answer == 3 || answer < 0)) {
            completed = false;
            break;
        }
        ++i;
    }
    // Reached by every exit from the loop, Cancel included, since the loop only breaks and never
    // returns.
    editor.Placement().AllowIllegalPositions = allowed;
    return completed;
}

bool ImportCommand(TMapEditor& editor, const std::string& fileName) {
    return editor.Document().Import(fileName);
}

bool SaveChangesQuestion(bool modified, const std::string& fileName, TUserDialogs& dialogs,
                         const std::function<bool()>& save) {
    // An unmodified document skips the question.
    if (!modified)
        return true;
    const std::string name =
        fileName.empty() ? std::string("Map") : std::filesystem::path(fileName).filename().string();
    switch (dialogs.MessageDlg("Save changes to " + name + "?", TMsgDlgType::mtWarning,
                               TMsgDlgButtons::mbYesNoCancel)) {
    case TModalResult::mrYes:
        // Yes returns the save's result, so a failed save returns false just like Cancel.
        return save();
    case TModalResult::mrNo:
        return true;
    default:
        return false;
    }
}

TOpenOutcome OpenFileCommand(TMapEditor& editor, const std::string& fileName) {
    TScenarioDocument& document = editor.Document();
    const TOpenOutcome outcome = document.Open(fileName);
    // No checks run when the open kept or touched nothing, or no map is present afterwards.
    if (outcome == TOpenOutcome::Untouched || outcome == TOpenOutcome::PreviousKept ||
        !document.Map().HasMap())
        return outcome;
    document.Unrecorded([&] {
        editor.Units().StartLocationCleanUp(true);
        // The check is asked without Cancel here, so it always runs to the end of the units.
        InvalidPositionCheck(document.Map(), editor, document.Dialogs(), false);
    });
    return outcome;
}

bool SaveFileCommand(TMapEditor& editor, const std::string& fileName) {
    TScenarioDocument& document = editor.Document();
    // The lambda gates the save: any false result stops it before anything is written.
    return document.Save(fileName, [&] {
        if (!RunSaveChecks(document.Map(), document.Dialogs()))
            return false;
        editor.Units().StartLocationCleanUp(true);
        return InvalidPositionCheck(document.Map(), editor, document.Dialogs(), true);
    });
}

bool SaveAsCommand(TMapEditor& editor) {
    TScenarioDocument& document = editor.Document();
    // The picker suggests the last file used if there is one, otherwise the document's own name.
    const auto file = document.Dialogs().SaveFileName(
        "Save As", kPudFilter,
        document.LastFile().empty() ? document.FileName() : document.LastFile());
    // A cancelled picker gives no name, and the command returns false.
    return file && SaveFileCommand(editor, PudFileName(*file));
}

TModalResult ConfirmRecoveredName(TScenarioDocument& document) {
    if (!document.FileNameUnconfirmed())
        return TModalResult::mrYes;
    // The name came from a recovery copy's sidecar: the user says whether it is meant.
    return document.Dialogs().MessageDlg(
        "This work was recovered. Save it into \"" + document.FileName() + "\"?",
        TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNoCancel);
}

bool SaveCommand(TMapEditor& editor) {
    const std::string fileName = editor.Document().FileName();
    if (fileName.empty())
        return SaveAsCommand(editor);
    // For a recovered name, Yes saves to it, No asks for a new name and anything else cancels; an
    // already confirmed name comes back as Yes.
    switch (ConfirmRecoveredName(editor.Document())) {
    case TModalResult::mrYes:
        return SaveFileCommand(editor, fileName);
    case TModalResult::mrNo:
        return SaveAsCommand(editor);
    default:
        return false;
    }
}

} // namespace tarnwick
