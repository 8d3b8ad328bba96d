#pragma once

// The decoded pictures of the unit types, a cache of the game archive's data for one era at a
// time: asking for another era drops what was decoded. A type is "settled" once its pictures
// are decoded or known to be absent in the era; a picture that fails to decode is not settled,
// so that the next load tries (and reports) again.

#include "gamedata/UnitGraphics.h"
#include "gamedata/WarArchive.h"
#include "platform/UserDialogs.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace tarnwick {

class TUnitPictures {
public:
    bool Loaded(int type, int era) const;
    bool Settled(int type, int era) const;
    // The pictures, or none when they are not loaded for the era.
    const TUnitGfx* Picture(int type, int era) const;
    void ReleaseAll();
    // Decodes the pictures of `type` in `era`, whose graphics number the expansion's unit data
    // gives; the archive is opened from `file` when first needed and kept for further loads.
    // Throws when the pictures cannot be read.
    void Load(std::optional<TWarArchive>& archive, const std::filesystem::path& file, int type,
              int era, const std::uint8_t* expansionUnitData, TUserDialogs& dialogs);

private:
    std::array<TUnitGfx, kUnitTypes> gfx_;
    std::array<bool, kUnitTypes> checked_{};
    int era_ = -1;
};

} // namespace tarnwick
