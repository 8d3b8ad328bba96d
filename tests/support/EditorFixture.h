#pragma once

// An editor on a new 64 x 64 scenario of the demo data with a recording view and scripted
// dialogs, and the mouse and unit helpers the tool and command tests share.

#include "editor/MapEditor.h"
#include "scenario/MapData.h"
#include "support/GameData.h"
#include "support/RecordingView.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tarnwick::testing {

class TMapEditorFixture : public ::testing::Test {
protected:
    TDocument doc;
    TRecordingView view;
    TMapEditor editor{doc.scenario, view};
    TMapEditorFixture() { doc.NewMap(64, 0); }

    // The centre of a tile in view pixels.
    static int Px(int tile) { return tile * 32 + 16; }
    void Click(int tileX, int tileY, bool shift = false) {
        editor.Tools().MouseDown(TMouseButton::Left, Px(tileX), Px(tileY), shift, false);
        editor.Tools().MouseUp(TMouseButton::Left, Px(tileX), Px(tileY), shift, false);
    }
    void Add(int type, int x, int y, int owner = 0, std::uint16_t value = 0) {
        doc->Units.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                              static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(owner),
                              value});
    }
    // Copies the selected units and pastes them with a click at the tile, as the user does.
    void CopyAndPasteAt(int tileX, int tileY) {
        editor.Clipboard().Copy();
        editor.Tools().ChoosePasteUnitsTool();
        editor.Tools().MouseMove(Px(tileX), Px(tileY), false, false);
        Click(tileX, tileY);
    }
    // Ten footmen on the clipboard, and `count` footmen on the map instead.
    void TenFootmenCopiedOnto(int count) {
        for (int i = 0; i < 10; ++i)
            Add(0, i, 50);
        Select({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        editor.Clipboard().Copy();
        doc->Units.clear();
        for (int i = 0; i < count; ++i)
            Add(0, i % 60, i / 60);
    }
    void Select(std::initializer_list<std::size_t> indexes) {
        for (std::size_t i : indexes)
            doc->Units[i].owner |= kOwnerSelectedBit;
        editor.Status().UpdateStatus();
    }
};

} // namespace tarnwick::testing
