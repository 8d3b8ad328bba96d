/*
 * Merges three stored scenarios (base, ours and theirs) into one, and returns a list of conflicts
 * and a per-cell record of which side changed what. MergeScenarios runs a TMerger, whose Run
 * starts the result as a copy of ours. It merges the map layers cell by cell, or takes a resized
 * side whole. It then rebuilds the unit list from each base unit's fate on both sides plus both
 * sides' additions, and merges each rule chunk by the facts RuleFacts reads from the base. The era
 * is read back from the merged era chunks, and PudBytesOf writes any scenario back out as a
 * sequence of chunks.
 */
#include "scenario/ScenarioMerge.h"

#include "platform/BinaryFile.h"

#include <algorithm>
#include <optional>

namespace tarnwick {

namespace {

// These are the bits of ChangedBy, so 3 means both sides changed the cell.
constexpr std::uint8_t kOurs = 1, kTheirs = 2;

// What became of a base unit on one side: kept as it was, changed or moved into the unit
// `Unit`, or removed.
struct TFate {
    enum { Kept, Became, Removed } Kind = Kept;
    TPudUnit Unit{};
    std::size_t Index = 0; // the unit's index on that side (kept or became)
};

// Two units are equal when every stored field matches; this test is used both to compare the
// outcomes of a changed unit and to match additions.
bool SameRecord(const TPudUnit& a, const TPudUnit& b) {
    return a.x == b.x && a.y == b.y && a.type == b.type && a.owner == b.owner && a.value == b.value;
}

// Two fates agree when they are of the same kind, and for Became only when the resulting units
// also match; Kept and Removed carry nothing further to compare.
bool SameFate(const TFate& a, const TFate& b) {
    return a.Kind == b.Kind && (a.Kind != TFate::Became || SameRecord(a.Unit, b.Unit));
}

// Gives each base unit its fate on `side` from PairUnits: same, changed and moved pairs record the
// side's unit and its index, while removed units record only the kind. The indices of the side's
// new units go to `added`.
std::vector<TFate> Fates(const std::vector<TPudUnit>& base, const std::vector<TPudUnit>& side,
                         std::vector<std::size_t>& added) {
    const TUnitPairs pairs = PairUnits(base, side);
    std::vector<TFate> fates(base.size());
    for (const auto& [i, j] : pairs.Same)
        fates[i] = {TFate::Kept, side[j], j};
    for (const auto& list : {pairs.Changed, pairs.Moved})
        for (const auto& [i, j] : list)
            fates[i] = {TFate::Became, side[j], j};
    for (const std::size_t i : pairs.Removed)
        fates[i].Kind = TFate::Removed;
    added = pairs.Added;
    return fates;
}

std::string FateText(const TNameTable& names, const TFate& fate) {
    if (fate.Kind == TFate::Removed)
        return "removed";
    // Became prints as "made " followed by the side's unit, for example "made Footman, player 2,
    // (3,4)".
    return fate.Kind == TFate::Kept ? "kept" : "made " + UnitText(names, fate.Unit);
}

class TMerger {
public:
    TMerger(const TPudLayers& base, const TPudLayers& ours, const TPudLayers& theirs,
            const TNameTable& names)
        : base_(base), ours_(ours), theirs_(theirs), names_(names) {}

    TScenarioMerge Run();

private:
    template <typename TValue>
    void MergeLayer(const char* name, const std::vector<TValue>& base,
                    const std::vector<TValue>& ours, const std::vector<TValue>& theirs,
                    std::vector<TValue>& merged);
    void MergeUnits();
    void MergeRules();
    void MergeChunk(const std::string& chunk, const std::vector<TRuleFact>& facts);
    void Conflict(std::string text) { result_.Conflicts.push_back(std::move(text)); }

    const TPudLayers &base_, &ours_, &theirs_;
    const TNameTable& names_;
    TScenarioMerge result_;
};

template <typename TValue>
void TMerger::MergeLayer(const char* name, const std::vector<TValue>& base,
                         const std::vector<TValue>& ours, const std::vector<TValue>& theirs,
                         std::vector<TValue>& merged) {
    // When either side's layer differs in length from the base, the layer is merged whole: theirs
    // if ours is unchanged, otherwise ours. It is a conflict only when both sides changed it and
    // their results differ.
    if (ours.size() != base.size() || theirs.size() != base.size()) { // added or dropped
        merged = ours == base ? theirs : ours;
        if (ours != base && theirs != base && theirs != ours)
            Conflict(std::string(name) + ": the layer was added or dropped on both sides");
        return;
    }
    // Cell by cell, ours stands unless only theirs changed the cell. When both changed it to
    // different values, ours stays and the cell is marked for the conflict report. ChangedBy must
    // already hold one entry per cell.
    merged = ours;
    std::vector<char> both(base.size(), 0);
    for (std::size_t i = 0; i < base.size(); ++i) {
        const bool mine = ours[i] != base[i], other = theirs[i] != base[i];
        result_.ChangedBy[i] |=
            static_cast<std::uint8_t>((mine ? kOurs : 0) | (other ? kTheirs : 0));
        if (other && !mine)
            merged[i] = theirs[i];
        else if (mine && other && ours[i] != theirs[i])
            both[i] = 1;
    }
    // Conflicting cells are reported as the areas ChangedAreas finds over the map width, one
    // conflict line per area rather than per cell.
    for (const TCellArea& area : ChangedAreas(both, base_.Size))
        Conflict(std::string(name) + ": both sides changed (" + std::to_string(area.Left) + "," +
                 std::to_string(area.Top) + ")-(" + std::to_string(area.Right) + "," +
                 std::to_string(area.Bottom) + ") differently");
}

void TMerger::MergeUnits() {
    std::vector<std::size_t> oursAdded, theirsAdded;
    const std::vector<TFate> mine = Fates(base_.Units, ours_.Units, oursAdded);
    const std::vector<TFate> other = Fates(base_.Units, theirs_.Units, theirsAdded);
    // Our side's list in its order, each base unit as the merge makes it.
    std::vector<std::optional<TPudUnit>> ourList(ours_.Units.begin(), ours_.Units.end());
    for (std::size_t i = 0; i < base_.Units.size(); ++i) {
        const TFate &a = mine[i], &b = other[i];
        // Nothing is done when theirs kept the unit or did the same as ours, because our list
        // already holds the result.
        if (b.Kind == TFate::Kept || SameFate(a, b))
            continue; // ours stands
        // Only theirs touched the unit: their removal clears our slot and their change replaces
        // it, at the index where our side keeps that unit.
        if (a.Kind == TFate::Kept) {
            if (b.Kind == TFate::Removed)
                ourList[a.Index].reset();
            else
                ourList[a.Index] = b.Unit;
            continue;
        }
        // Both sides changed the unit differently, so our version stays and the conflict names
        // both outcomes.
        Conflict("unit " + UnitText(names_, base_.Units[i]) + ": ours " + FateText(names_, a) +
                 ", theirs " + FateText(names_, b));
    }
    // Cleared slots are dropped only here, so removals never shift indices while the loop above
    // runs.
    for (const auto& unit : ourList)
        if (unit)
            result_.Merged.Units.push_back(*unit);
    // Their additions, but those our side added the same.
    std::vector<char> matched(oursAdded.size(), 0);
    // Each of our additions can cancel only one of theirs. If both sides added the same unit once,
    // it appears once, but two identical additions on their side against one on ours still add one
    // unit.
    for (const std::size_t j : theirsAdded) {
        const TPudUnit& unit = theirs_.Units[j];
        bool same = false;
        for (std::size_t k = 0; k < oursAdded.size() && !same; ++k)
            if (matched[k] == 0 && SameRecord(ours_.Units[oursAdded[k]], unit)) {
                matched[k] = 1;
                same = true;
            }
        if (!same)
            result_.Merged.Units.push_back(unit);
    }
}

// The chunk fact by fact when it has the same length on all sides, else as a whole.
void TMerger::MergeChunk(const std::string& chunk, const std::vector<TRuleFact>& facts) {
    // find returns null for a chunk that a side lacks, and same treats two missing chunks as
    // equal.
    const auto find = [&](const TPudLayers& s) -> const std::vector<std::uint8_t>* {
        const auto at = s.Rules.find(chunk);
        return at != s.Rules.end() ? &at->second : nullptr;
    };
    const auto *base = find(base_), *ours = find(ours_), *theirs = find(theirs_);
    const auto same = [](const auto* a, const auto* b) {
        return a == nullptr ? b == nullptr : b != nullptr && *a == *b;
    };
    // The whole-chunk path takes a chunk that is unchanged on a side, identical on both sides,
    // missing anywhere or changed in length. The changed side wins, and a missing winner is
    // erased. For example, if ours drops ALOW and theirs keeps it unchanged, taken is null, so the
    // chunk is removed without a conflict.
    if (same(ours, base) || same(theirs, base) || same(ours, theirs) || ours == nullptr ||
        theirs == nullptr || base == nullptr || ours->size() != base->size() ||
        theirs->size() != base->size()) {
        const auto* taken = same(ours, base) ? theirs : ours;
        if (!same(ours, base) && !same(theirs, base) && !same(ours, theirs))
            Conflict("chunk " + chunk + ": changed differently on both sides");
        if (taken != nullptr)
            result_.Merged.Rules[chunk] = *taken;
        else
            result_.Merged.Rules.erase(chunk);
        return;
    }
    // From here all three chunks exist with the base's length, so every fact's range, which was
    // checked against the base, fits all of them.
    std::vector<std::uint8_t> merged = *ours;
    const std::vector<std::uint8_t> named = NamedBits(facts, chunk, base->size());
    for (const TRuleFact& fact : facts) {
        if (fact.Chunk != chunk)
            continue;
        bool mine = false, other = false, differ = false;
        // The rest fact covers only the bits that no other fact names, and every other fact covers
        // its own mask.
        const auto mask = [&](std::size_t i) {
            return fact.Rest ? static_cast<std::uint8_t>(~named[i]) : fact.Mask;
        };
        // mine and other say whether each side changed the fact's bits, and differ says whether
        // the sides now disagree; the same change on both sides needs nothing, because ours
        // already holds it.
        for (std::size_t i = fact.Offset; i < fact.Offset + fact.Width; ++i) {
            const std::uint8_t m = mask(i);
            mine = mine || ((*ours)[i] & m) != ((*base)[i] & m);
            other = other || ((*theirs)[i] & m) != ((*base)[i] & m);
            differ = differ || ((*ours)[i] & m) != ((*theirs)[i] & m);
        }
        // Only theirs changed the fact, so their bits are copied in under the mask and our other
        // bits stay as they are.
        if (other && !mine) {
            for (std::size_t i = fact.Offset; i < fact.Offset + fact.Width; ++i)
                merged[i] =
                    static_cast<std::uint8_t>((merged[i] & ~mask(i)) | ((*theirs)[i] & mask(i)));
        } else if (mine && other && differ) {
            Conflict(fact.Key + ": changed differently on both sides");
        }
    }
    result_.Merged.Rules[chunk] = std::move(merged);
}

void TMerger::MergeRules() {
    // The facts of the base name the fields; a side that changed a chunk's length is merged
    // as a whole.
    const std::vector<TRuleFact> facts = RuleFacts(base_, names_);
    for (const char* chunk : kRuleChunkNames)
        MergeChunk(chunk, facts);
}

TScenarioMerge TMerger::Run() {
    result_.Merged = ours_;
    // ChangedBy is filled only when all three sizes match and stays empty otherwise.
    const bool sameSize = base_.Size == ours_.Size && base_.Size == theirs_.Size;
    if (!sameSize) {
        // A resized side: the other must not have changed the map at all.
        const bool oursResized = ours_.Size != base_.Size;
        const TPudLayers& resized = oursResized ? ours_ : theirs_;
        const TPudLayers& other = oursResized ? theirs_ : ours_;
        const bool otherMapKept = other.Size == base_.Size && other.Tiles == base_.Tiles &&
                                  other.Movement == base_.Movement && other.Oil == base_.Oil;
        if (!otherMapKept)
            Conflict("size: " + std::to_string(base_.Size) + " -> " + std::to_string(ours_.Size) +
                     " ours, " + std::to_string(theirs_.Size) +
                     " theirs, with the map changed on both sides");
        const TPudLayers& taken = otherMapKept ? resized : ours_;
        result_.Merged.Size = taken.Size;
        result_.Merged.Tiles = taken.Tiles;
        result_.Merged.Movement = taken.Movement;
        result_.Merged.Oil = taken.Oil;
    } else {
        // One entry per cell, row by row, set up before MergeLayer indexes it.
        result_.ChangedBy.assign(static_cast<std::size_t>(base_.Size) * base_.Size, 0);
        MergeLayer("tiles", base_.Tiles, ours_.Tiles, theirs_.Tiles, result_.Merged.Tiles);
        MergeLayer("movement", base_.Movement, ours_.Movement, theirs_.Movement,
                   result_.Merged.Movement);
        MergeLayer("oil", base_.Oil, ours_.Oil, theirs_.Oil, result_.Merged.Oil);
    }
    // Units and rules are rebuilt on top of the copy of ours.
    result_.Merged.Units.clear();
    MergeUnits();
    MergeRules();
    // The era as the merged era chunks give it.
    for (const char* chunk : {"ERA ", "ERAX"}) {
        const auto found = result_.Merged.Rules.find(chunk);
        if (found != result_.Merged.Rules.end() && found->second.size() >= 2)
            result_.Merged.Era = GetU16(found->second.data());
    }
    return std::move(result_);
}

// Appends a chunk made of four name bytes, the body length as PutU32 writes it, and then the body.
void AddChunk(std::vector<std::uint8_t>& out, const char* name, const std::uint8_t* body,
              std::size_t length) {
    const std::size_t at = out.size();
    out.resize(at + 8 + length);
    std::copy_n(name, 4, out.begin() + static_cast<std::ptrdiff_t>(at));
    PutU32(&out[at + 4], static_cast<std::uint32_t>(length));
    std::copy_n(body, length, out.begin() + static_cast<std::ptrdiff_t>(at + 8));
}

template <typename TValue>
void AddLayerChunk(std::vector<std::uint8_t>& out, const char* name,
                   const std::vector<TValue>& cells) {
    // An empty layer writes no chunk; 16-bit cells go out through PutU16, and other cells one byte
    // each.
    if (cells.empty())
        return;
    std::vector<std::uint8_t> body(cells.size() * sizeof(TValue));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if constexpr (sizeof(TValue) == 2)
            PutU16(&body[2 * i], cells[i]);
        else
            body[i] = cells[i];
    }
    AddChunk(out, name, body.data(), body.size());
}

} // namespace

TScenarioMerge MergeScenarios(const TPudLayers& base, const TPudLayers& ours,
                              const TPudLayers& theirs, const TNameTable& names) {
    return TMerger(base, ours, theirs, names).Run();
}

std::vector<std::uint8_t> PudBytesOf(const TPudLayers& scenario) {
    std::vector<std::uint8_t> out;
    const auto rule = [&](const char* name) {
        const auto found = scenario.Rules.find(name);
        if (found != scenario.Rules.end())
            AddChunk(out, name, found->second.data(), found->second.size());
    };
    for (const char* name : {"TYPE", "VER ", "DESC", "OWNR", "ERA ", "ERAX"})
        rule(name);
    // A scenario with neither era chunk still gets an "ERA " chunk, taken from its Era field.
    if (!scenario.Rules.contains("ERA ") && !scenario.Rules.contains("ERAX")) {
        std::uint8_t era[2];
        PutU16(era, static_cast<std::uint16_t>(scenario.Era));
        AddChunk(out, "ERA ", era, 2);
    }
    // The map is square, so Size is written as both the width and the height.
    std::uint8_t dim[4];
    PutU16(dim, static_cast<std::uint16_t>(scenario.Size));
    PutU16(dim + 2, static_cast<std::uint16_t>(scenario.Size));
    AddChunk(out, "DIM ", dim, 4);
    for (const char* name : {"UDTA", "UGRD", "ALOW", "SIDE", "SGLD", "SLBR", "SOIL", "AIPL"})
        rule(name);
    AddLayerChunk(out, "MTXM", scenario.Tiles);
    AddLayerChunk(out, "SQM ", scenario.Movement);
    AddLayerChunk(out, "OILM", scenario.Oil);
    // Each unit record holds x, y, type, owner and value at byte offsets 0, 2, 4, 5 and 6. The
    // UNIT chunk is written even when there are no units.
    std::vector<std::uint8_t> units(scenario.Units.size() * kPudUnitSize);
    for (std::size_t k = 0; k < scenario.Units.size(); ++k) {
        const TPudUnit& u = scenario.Units[k];
        std::uint8_t* at = &units[k * kPudUnitSize];
        PutU16(at, u.x);
        PutU16(at + 2, u.y);
        at[4] = u.type;
        at[5] = u.owner;
        PutU16(at + 6, u.value);
    }
    AddChunk(out, "UNIT", units.data(), units.size());
    return out;
}

} // namespace tarnwick
