/*
 * Caches the decoded pictures of each unit type for a single era. Load drops every cached picture
 * when the era changes, then decodes one type from the archive, which it opens on first use.
 * checked_ records per type that the archive has been consulted for the current era. Settled,
 * Loaded and Picture answer from the cache alone and report nothing for another era.
 */
#include "scenario/UnitPictures.h"

#include "gamedata/WarEntries.h"
#include "platform/Errors.h"

namespace tarnwick {

bool TUnitPictures::Loaded(int type, int era) const {
    return Picture(type, era) != nullptr;
}

bool TUnitPictures::Settled(int type, int era) const {
    if (type < 0 || type >= kUnitTypes)
        return true; // types beyond the tables have no pictures to load
    const auto t = static_cast<std::size_t>(type);
    return era_ == era && (gfx_[t].Loaded || checked_[t]);
}

const TUnitGfx* TUnitPictures::Picture(int type, int era) const {
    if (type < 0 || type >= kUnitTypes || era_ != era)
        return nullptr;
    const TUnitGfx& gfx = gfx_[static_cast<std::size_t>(type)];
    return gfx.Loaded ? &gfx : nullptr;
}

void TUnitPictures::ReleaseAll() {
    for (TUnitGfx& gfx : gfx_)
        gfx.Release();
    checked_.fill(false);
    era_ = -1;
}

void TUnitPictures::Load(std::optional<TWarArchive>& archive, const std::filesystem::path& file,
                         int type, int era, const std::uint8_t* expansionUnitData,
                         TUserDialogs& dialogs) {
    if (type < 0 || type >= kUnitTypes)
        return; // types beyond the tables have no pictures
    // An era change makes every cached picture stale, so all of them are released and all checked_
    // marks are cleared before the new era is recorded.
    if (era_ != era) {
        ReleaseAll();
        era_ = era;
    }
    const auto t = static_cast<std::size_t>(type);
    // A graphics number of 0 means the unit data gives this type no pictures in this era.
    const std::uint16_t g =
        GraphicsNumberOf(expansionUnitData, kExpansionUdtaBodyLength, type, era);
    // A type known to have no pictures in this era needs no second look at the archive.
    if (g == 0 && checked_[t])
        return;
    if (!archive)
        archive.emplace(OpenArchive(file, kMaindatId));
    // The old pictures are dropped and the type is marked unchecked before decoding. If decoding
    // throws, the type therefore stays unsettled and the next Load tries again.
    gfx_[t].Release();
    checked_[t] = false;
    if (g == 0) {
        checked_[t] = true;
        return;
    }
    try {
        gfx_[t].GraphicsNumber = g;
        // The archive entry index is the graphics number minus kGraphicsNumberBase.
        auto entry = archive->Extract(g - kGraphicsNumberBase, dialogs);
        if (!entry)
            throw ETarnwickError("Cannot read graphics from maindat.war");
        MakeGfxBmp(*entry, FrameCountOf(type), gfx_[t]);
    } catch (...) {
        gfx_[t].Release();
        throw;
    }
    checked_[t] = true;
}

} // namespace tarnwick
