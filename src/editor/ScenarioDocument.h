#pragma once

// The open scenario: the map data, its history, its file name and the state last saved. A change
// is what a save would write; the document finds it itself after every command, undo, redo and
// replacement and announces it once to everyone who listens (the map view, the minimap, the
// status bar, the caption, the menus, the recovery copy). Commands run inside a TTransaction,
// mouse actions between BeginMouseAction and EndMouseAction; nothing else opens history steps.

#include "editor/FileCommands.h"
#include "editor/UndoHistory.h"
#include "scenario/PudUnit.h"
#include "scenario/RuleChunks.h"
#include "terrain/TileMatching.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

struct TRandomMapOptions;

class TMapData;
class TUserDialogs;

// What one notice says changed.
struct TChange {
    std::vector<TTileRect> Cells; // covering every cell whose tile, movement or oil was written
    // The units that came, went or changed, as they were and as they are.
    std::vector<TPudUnit> Units;
    bool UnitsChanged = false;
    bool Selection = false; // units were selected or deselected: no change of the scenario
    bool Rules = false, Era = false, Size = false;
    bool Replaced = false; // a new, opened or recovered scenario
    bool Name = false, Mark = false;
    // Something a save writes.
    bool Scenario() const {
        return Replaced || !Cells.empty() || UnitsChanged || Rules || Era || Size;
    }
    bool Empty() const { return !Scenario() && !Selection && !Name && !Mark; }
};

class TScenarioDocument {
public:
    using TListener = std::function<void(const TChange&)>;

    TScenarioDocument(std::unique_ptr<TMapData> map, TUserDialogs& dialogs);
    ~TScenarioDocument();
    TScenarioDocument(const TScenarioDocument&) = delete;
    TScenarioDocument& operator=(const TScenarioDocument&) = delete;

    TMapData& Map() { return *map_; }
    const TMapData& Map() const { return *map_; }
    TUserDialogs& Dialogs() { return dialogs_; }
    const TUndoHistory& History() const { return history_; }
    // The file the scenario is saved to (empty: none yet), and the file last chosen in a file
    // chooser (where the next one starts).
    const std::string& FileName() const { return fileName_; }
    const std::string& LastFile() const { return lastFile_; }
    // The modified mark: what a save writes differs from what was last saved or opened.
    bool Modified() const { return modified_; }
    // Moves with every change a save would write: a copy made at one version is current while
    // the version stays.
    std::uint64_t Version() const { return version_; }
    // The bytes a save writes now (the region layer rebuilt first). Throws without a map.
    std::vector<std::uint8_t> SaveBytes();

    // Listeners are told after every change, in the order they subscribed.
    std::size_t Subscribe(TListener listener);
    void Unsubscribe(std::size_t id);

    // Replacing the scenario; each leaves the document as it was when it fails, after its
    // message. A new scenario of size x size cells in `era`, unnamed.
    bool New(int size, int era);
    // A new random map made with the options, unnamed, as New leaves it.
    bool NewRandom(const TRandomMapOptions& options);
    // Opens a PUD file with the partial-load rule: a file read part-way is kept unnamed and
    // modified, so that Save never overwrites it with less.
    TOpenOutcome Open(const std::string& fileName);
    // A recovery copy opens as the scenario it was: modified, under its own file's name when
    // that name can be trusted (otherwise unnamed). The first save into that name is to be
    // confirmed by the user.
    bool Recover(const std::string& copyFile, const std::string& originalName);
    // Whether the file name came from a recovery copy and no save has gone into it yet.
    bool FileNameUnconfirmed() const { return unconfirmedName_; }

    // Writes the scenario: `checks` (the save checks, which may change it) run as the step
    // "Save Checks" first; false when they refuse or the write fails (the mark and the name then
    // stay). On success this is the saved state and `fileName` the document's file.
    bool Save(const std::string& fileName, const std::function<bool()>& checks = {});
    // File > Import of a side file: one step "Import"; false (and no step) when it was refused.
    bool Import(const std::string& fileName);
    // The map was built outside these operations (a tool or a benchmark filling it): the history
    // starts afresh, and this is the saved state.
    void Reset() { Replaced(fileName_, false); }
    // The file chooser's last choice.
    void SetLastFile(std::string file) { lastFile_ = std::move(file); }

    // The history.
    void Undo();
    void Redo();
    // A mouse action (a stroke, a placement): one step from the press to the release, kept only
    // when it changed something. Its changes are announced as they happen (Announce).
    void BeginMouseAction(const std::string& action);
    void EndMouseAction();
    // Tells the listeners what changed since the last notice, if anything did.
    void Announce();
    // Runs `change` as changes that no undo reaches (the clean-up after opening).
    void Unrecorded(const std::function<void()>& change);

private:
    friend class TTransaction;
    // What the listeners were last told the scenario is.
    struct TShown {
        int Size = 0, Era = 0;
        std::vector<TPudUnit> Units;
        TRuleChunkBytes Rules;
        std::vector<std::uint16_t> Tiles, Movement;
        std::vector<std::uint8_t> Oil;
        std::string Name;
        bool Modified = false;
    };

    // A transaction's bracket: only the outermost one opens and ends a step.
    void Begin(const std::string& action);
    void End();
    void Rollback();
    void Rename(const std::string& action);

    // After a replacement: no steps, this is the saved state (unless `unsaved`), all is new.
    void Replaced(std::string fileName, bool unsaved);
    void MarkSaved();
    // The whole map is what the listeners were shown last.
    void ShowWholeMap();
    bool DiffersFromSaved() const;
    void CompareUnits(TChange& change);
    void UpdateMark(TChange& change);
    void Tell(const TChange& change);

    std::unique_ptr<TMapData> map_;
    TUserDialogs& dialogs_;
    TUndoHistory history_;
    std::string fileName_, lastFile_;
    std::optional<TUndoSnapshot> saved_; // none: no undo leads back to a saved state
    TShown shown_;
    bool modified_ = false;
    std::uint64_t version_ = 0;
    int depth_ = 0;            // transactions open inside each other
    bool mouseAction_ = false; // between BeginMouseAction and EndMouseAction
    bool unconfirmedName_ = false;
    int unrecorded_ = 0;
    std::vector<std::pair<std::size_t, TListener>> listeners_;
    std::size_t nextListener_ = 1;
};

// One user command: the step `action` opened at construction and recorded when the command ends;
// when the command throws, the document is put back as it was and nothing is recorded. Inside
// another transaction or a mouse action the command is part of that one.
class TTransaction {
public:
    TTransaction(TScenarioDocument& document, const std::string& action);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    // The command turned out to be another (a race change that converted walls).
    void Rename(const std::string& action);
    // The command did not happen after all: what it changed is put back.
    void Cancel();

private:
    TScenarioDocument& document_;
    int exceptions_;
    bool done_ = false;
};

} // namespace tarnwick
