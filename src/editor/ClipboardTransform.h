#pragma once

namespace tarnwick {

// The ways Edit > Transform turns what the unit or the terrain clipboard holds.
enum class TClipboardTransform { Flip, Mirror, Rotate90, Rotate180, Rotate270 };

} // namespace tarnwick
