#include "editor/ScenarioDocument.h"

#include "editor/RandomMap.h"

#include "editor/Recovery.h"

#include "platform/UserDialogs.h"
#include "scenario/MapData.h"
#include "scenario/SideFileImport.h"

#include <algorithm>
#include <exception>

namespace tarnwick {

namespace {

bool SameUnitShown(const TPudUnit& a, const TPudUnit& b) {
    return a.x == b.x && a.y == b.y && a.type == b.type && a.owner == b.owner && a.value == b.value;
}

// Whether any cell of `rect` differs between the map and `tiles`/`movement`/`oil`; the rect is
// copied into them.
bool TakeCells(const TMapData& map, const TTileRect& rect, std::vector<std::uint16_t>& tiles,
               std::vector<std::uint16_t>& movement, std::vector<std::uint8_t>& oil) {
    bool differs = false;
    const std::size_t width = map.Width();
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
            const auto ux = static_cast<std::uint16_t>(x), uy = static_cast<std::uint16_t>(y);
            const std::uint16_t tile = map.getMTXM(ux, uy), sqm = map.getSQM(ux, uy);
            const std::uint8_t oilValue = map.getOILM(ux, uy);
            if (tiles[i] != tile || movement[i] != sqm || oil[i] != oilValue) {
                differs = true;
                tiles[i] = tile;
                movement[i] = sqm;
                oil[i] = oilValue;
            }
        }
    return differs;
}

} // namespace

TScenarioDocument::TScenarioDocument(std::unique_ptr<TMapData> map, TUserDialogs& dialogs)
    : map_(std::move(map)), dialogs_(dialogs), history_(*map_, dialogs) {
    Replaced("", false);
}

TScenarioDocument::~TScenarioDocument() = default;

std::vector<std::uint8_t> TScenarioDocument::SaveBytes() {
    map_->RebuildRegions();
    return map_->PudBytes();
}

std::size_t TScenarioDocument::Subscribe(TListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void TScenarioDocument::Unsubscribe(std::size_t id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// ---- Replacing the scenario

bool TScenarioDocument::New(int size, int era) {
    try {
        NewScenario(*map_, size, era); // the open scenario stays when the tileset fails
    } catch (const std::exception& error) {
        ShowError(dialogs_, error.what());
        return false;
    }
    Replaced("", false);
    return true;
}

bool TScenarioDocument::NewRandom(const TRandomMapOptions& options) {
    const std::vector<std::uint8_t> before =
        map_->HasMap() ? map_->PudBytes() : std::vector<std::uint8_t>();
    std::optional<std::string> why;
    try {
        why = GenerateRandomMap(*map_, options);
    } catch (const std::exception& error) {
        why = error.what();
    }
    if (why) { // the scenario that was open comes back
        if (!before.empty())
            map_->LoadFromPudBytes(fileName_, before);
        ShowError(dialogs_, *why);
        Announce();
        return false;
    }
    Replaced("", false);
    return true;
}

TOpenOutcome TScenarioDocument::Open(const std::string& fileName) {
    const TOpenOutcome outcome = OpenScenario(*map_, fileName, fileName_);
    switch (outcome) {
    case TOpenOutcome::Untouched:
        return outcome; // nothing could be read: the scenario, its name and its history stay
    case TOpenOutcome::PreviousKept:
        Announce(); // with its name, mark and history; only the selection went
        return outcome;
    case TOpenOutcome::NoMap:
        // Nothing of the file could be kept: a new map in the era whose tileset is still loaded
        // keeps the editor usable.
        for (int era : {0, map_->Terrain().LoadedEra()}) {
            if (era >= 0 && !map_->HasMap()) {
                try {
                    NewScenario(*map_, kMaxMapSize, era);
                } catch (const std::exception& error) {
                    ShowError(dialogs_, error.what());
                }
            }
        }
        if (!map_->HasMap())
            return outcome;
        break;
    case TOpenOutcome::PartlyRead:
    case TOpenOutcome::Opened:
        break;
    }
    // Read part-way: what was read is kept, but never overwrites the damaged file with less.
    const bool opened = outcome == TOpenOutcome::Opened;
    Replaced(opened ? fileName : std::string(), !opened);
    if (opened)
        lastFile_ = fileName;
    return outcome;
}

bool TScenarioDocument::Recover(const std::string& copyFile, const std::string& originalName) {
    if (!map_->LoadFromPud(copyFile) || !map_->HasMap()) {
        if (!map_->HasMap())
            New(kMaxMapSize, 0);
        else
            Replaced("", true); // what could be read is the user's work still
        return false;
    }
    const bool trusted = TrustedOriginalName(originalName);
    Replaced(trusted ? originalName : std::string(), true);
    unconfirmedName_ = trusted;
    return true;
}

void TScenarioDocument::Replaced(std::string fileName, bool unsaved) {
    unconfirmedName_ = false;
    history_.Forget();
    depth_ = 0;
    mouseAction_ = false;
    fileName_ = std::move(fileName);
    map_->PrepareUnitPictures();
    if (unsaved)
        saved_.reset();
    else
        saved_ = CaptureSnapshot(*map_);
    modified_ = !saved_ && map_->HasMap();
    TChange change;
    change.Replaced = true;
    // Whatever the listeners were shown before, all of it is new now.
    ShowWholeMap();
    shown_.Era = map_->Era();
    shown_.Units = map_->Units;
    shown_.Rules = map_->HasMap() ? ReadRuleChunks(*map_) : TRuleChunkBytes{};
    if (map_->HasMap())
        change.Cells.push_back({0, 0, map_->Width(), map_->Height()});
    change.Name = shown_.Name != fileName_;
    shown_.Name = fileName_;
    change.Mark = shown_.Modified != modified_;
    shown_.Modified = modified_;
    ++version_;
    Tell(change);
}

// ---- Writing

bool TScenarioDocument::Save(const std::string& fileName, const std::function<bool()>& checks) {
    if (!map_->HasMap())
        return false;
    // What the checks change (controllers, surplus start locations, units the user lets go) is
    // one step like any other: the user may take it back, and the saved state follows it. The
    // changes stay when a later check refuses the save.
    bool checked = true;
    if (checks) {
        TTransaction step(*this, "Save Checks");
        checked = checks();
    }
    if (!checked || !WriteScenario(*map_, fileName))
        return false; // the mark stays set and the name unchanged
    fileName_ = fileName;
    unconfirmedName_ = false;
    lastFile_ = fileName;
    MarkSaved();
    Announce();
    return true;
}

bool TScenarioDocument::Import(const std::string& fileName) {
    TTransaction step(*this, "Import");
    if (ImportSideFile(*map_, fileName, dialogs_))
        return true;
    step.Cancel();
    return false;
}

void TScenarioDocument::MarkSaved() {
    history_.Commit();
    saved_ = CaptureSnapshot(*map_);
    modified_ = false;
}

void TScenarioDocument::ShowWholeMap() {
    map_->TakeWrittenCells();
    shown_.Size = map_->Width();
    shown_.Tiles = map_->MtxmLayer();
    shown_.Movement = map_->SqmLayer();
    shown_.Oil = map_->OilmLayer();
}

bool TScenarioDocument::DiffersFromSaved() const {
    if (!saved_ || !map_->HasMap())
        return map_->HasMap();
    const TUndoSnapshot& s = *saved_;
    // The small parts first: most steps differ there.
    return s.Size != map_->Width() || s.Era != map_->Era() || s.Rules != shown_.Rules ||
           !SameSavedUnits(s.Units, map_->Units) || s.Tiles != map_->MtxmLayer() ||
           s.Movement != map_->SqmLayer() || s.Oil != map_->OilmLayer();
}

// ---- Steps

void TScenarioDocument::Begin(const std::string& action) {
    if (depth_++ > 0 || mouseAction_ || unrecorded_ > 0)
        return; // part of the command, mouse action or clean-up around it
    history_.Take(action);
}

void TScenarioDocument::End() {
    if (--depth_ > 0 || mouseAction_ || unrecorded_ > 0)
        return;
    history_.Commit();
    Announce();
}

void TScenarioDocument::Rollback() {
    if (--depth_ > 0 || mouseAction_ || unrecorded_ > 0)
        return;
    history_.Rollback();
    Announce();
}

void TScenarioDocument::Rename(const std::string& action) {
    history_.Rename(action);
}

void TScenarioDocument::Undo() {
    history_.Undo();
    mouseAction_ = false;
    Announce();
}

void TScenarioDocument::Redo() {
    history_.Redo();
    mouseAction_ = false;
    Announce();
}

void TScenarioDocument::BeginMouseAction(const std::string& action) {
    history_.Stage(action);
    mouseAction_ = true;
}

void TScenarioDocument::EndMouseAction() {
    if (!mouseAction_)
        return;
    mouseAction_ = false;
    history_.DropStaged(); // the press changed nothing: the last action stays undoable
    history_.Commit();
    Announce();
}

void TScenarioDocument::Unrecorded(const std::function<void()>& change) {
    ++unrecorded_;
    try {
        change();
    } catch (...) {
        --unrecorded_;
        Announce();
        throw;
    }
    --unrecorded_;
    Announce();
}

// ---- Notices

void TScenarioDocument::CompareUnits(TChange& change) {
    const std::vector<TPudUnit>& was = shown_.Units;
    const std::vector<TPudUnit>& is = map_->Units;
    // Units are added at the end and removed from anywhere: what lies between the same first
    // and the same last ones changed.
    std::size_t front = 0;
    while (front < was.size() && front < is.size() && SameUnitShown(was[front], is[front]))
        ++front;
    std::size_t back = 0;
    while (back < was.size() - front && back < is.size() - front &&
           SameUnitShown(was[was.size() - 1 - back], is[is.size() - 1 - back]))
        ++back;
    const std::size_t wasEnd = was.size() - back, isEnd = is.size() - back;
    if (front == wasEnd && front == isEnd)
        return;
    if (wasEnd - front == isEnd - front) {
        for (std::size_t i = front; i < wasEnd; ++i)
            if (!SameUnitShown(was[i], is[i])) {
                change.Units.push_back(was[i]);
                change.Units.push_back(is[i]);
                change.Selection = change.Selection || was[i].Selected() != is[i].Selected();
            }
    } else {
        change.Units.insert(change.Units.end(), was.begin() + static_cast<std::ptrdiff_t>(front),
                            was.begin() + static_cast<std::ptrdiff_t>(wasEnd));
        change.Units.insert(change.Units.end(), is.begin() + static_cast<std::ptrdiff_t>(front),
                            is.begin() + static_cast<std::ptrdiff_t>(isEnd));
    }
    change.UnitsChanged = !SameSavedUnits(was, is);
    shown_.Units = is;
}

void TScenarioDocument::Announce() {
    TChange change;
    if (map_->HasMap()) {
        change.Size =
            map_->Width() != shown_.Size || shown_.Tiles.size() != map_->MtxmLayer().size();
        if (change.Size) {
            ShowWholeMap();
            change.Cells.push_back({0, 0, map_->Width(), map_->Height()});
        } else {
            for (const TTileRect& rect : map_->TakeWrittenCells())
                if (TakeCells(*map_, rect, shown_.Tiles, shown_.Movement, shown_.Oil))
                    change.Cells.push_back(rect);
        }
        change.Era = map_->Era() != shown_.Era;
        shown_.Era = map_->Era();
        CompareUnits(change);
        TRuleChunkBytes rules = ReadRuleChunks(*map_);
        if (rules != shown_.Rules) {
            change.Rules = true;
            shown_.Rules = std::move(rules);
        }
    }
    if (change.Scenario()) {
        ++version_;
        history_.NoteChange();
        map_->PrepareUnitPictures(); // every unit stays drawable, whatever added or changed it
    }
    UpdateMark(change);
    change.Name = shown_.Name != fileName_;
    shown_.Name = fileName_;
    if (!change.Empty())
        Tell(change);
}

// The mark is exact once a command or mouse action is over; while a stroke goes on, a change
// sets it.
void TScenarioDocument::UpdateMark(TChange& change) {
    if (change.Scenario())
        modified_ = mouseAction_ || DiffersFromSaved();
    else if (!mouseAction_ && modified_ && saved_ && !DiffersFromSaved())
        modified_ = false; // a stroke that painted the saved state back
    change.Mark = shown_.Modified != modified_;
    shown_.Modified = modified_;
}

void TScenarioDocument::Tell(const TChange& change) {
    // A listener may subscribe or leave while told: the list is copied first.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners)
        listener(change);
}

// ---- Transactions

TTransaction::TTransaction(TScenarioDocument& document, const std::string& action)
    : document_(document), exceptions_(std::uncaught_exceptions()) {
    document_.Begin(action);
}

TTransaction::~TTransaction() {
    if (done_)
        return;
    try {
        if (std::uncaught_exceptions() > exceptions_)
            document_.Rollback();
        else
            document_.End();
    } catch (...) {
        // A listener failed while told; the step itself is recorded.
    }
}

void TTransaction::Rename(const std::string& action) {
    document_.Rename(action);
}

void TTransaction::Cancel() {
    if (done_)
        return;
    done_ = true;
    document_.Rollback();
}

} // namespace tarnwick
