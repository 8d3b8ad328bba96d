#include "editor/tools/PasteUnitsTool.h"

#include "editor/MapEditor.h"
#include "scenario/MapData.h"

namespace tarnwick {

void TPasteUnitsTool::Begin() {
    origin_.reset();
    anchor_ = TPasteAnchor::TopLeft;
}

std::optional<std::pair<int, int>> TPasteUnitsTool::Origin() const {
    if (editor_.Clipboard().Empty())
        return std::nullopt;
    return origin_;
}

void TPasteUnitsTool::LeftDown(const TToolPointer&) {
    if (const auto origin = Origin())
        editor_.Clipboard().Paste(origin->first, origin->second);
}

bool TPasteUnitsTool::RightDown(const TToolPointer&) {
    anchor_ = NextAnchor(anchor_);
    return true;
}

void TPasteUnitsTool::Feedback(const TToolPointer& pointer, TToolFeedback&) {
    const TUnitClipboard& clipboard = editor_.Clipboard();
    if (clipboard.Empty())
        return;
    const int x = pointer.TileX, y = pointer.TileY;
    const std::pair<int, int> origin =
        SnappedOrigin(AnchoredOrigin(anchor_, x, y, clipboard.MaxX + 1, clipboard.MaxY + 1,
                                     {x - clipboard.MaxX / 2, y - clipboard.MaxY / 2}));
    if (origin != origin_) {
        origin_ = origin;
        editor_.View().InvalidateMap({});
    }
}

bool TPasteUnitsTool::ClearPreview() {
    const bool shown = Origin().has_value();
    origin_.reset();
    return shown;
}

// The paste moves by a cell where needed so that its first unit with a cell parity (a flyer, a
// ship, an oil patch) lands on a cell of that parity, as a single placement snaps; the others
// keep their places relative to it.
std::pair<int, int> TPasteUnitsTool::SnappedOrigin(std::pair<int, int> origin) const {
    for (const TPudUnit& unit : editor_.Clipboard().Units) {
        const TCellParity parity = CellParityOf(editor_.Map(), unit.type);
        if (parity == TCellParity::Any)
            continue;
        const int odd = parity == TCellParity::Odd ? 1 : 0;
        auto snap = [&](int at, int offset) {
            return ((at + offset) & 1) == odd ? at : odd ? at + 1 : at - 1;
        };
        return {snap(origin.first, unit.x), snap(origin.second, unit.y)};
    }
    return origin;
}

} // namespace tarnwick
